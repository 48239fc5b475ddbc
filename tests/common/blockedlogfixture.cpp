/*
 * Builds the shared parts of a blocked-log test in a fixed order: the reachable temporary folder,
 * then the test log below it, then the dialog answerer. setUp() stops at the first part that fails
 * and leaves its reason in m_error.
 */
#include "common/blockedlogfixture.h"

#include "common/blockedlog.h"
#include "common/dialoganswerer.h"
#include "common/testdatabase.h"

BlockedLogFixture::BlockedLogFixture() = default;

BlockedLogFixture::~BlockedLogFixture()
{
    tearDown();
}

bool BlockedLogFixture::setUp()
{
    // Clearing first lets setUp() run again without keeping the earlier log or folder.
    tearDown();
    // TMPDIR points below the reachable folder before the log is made there.
    m_temp = std::make_unique<ReachableTemp>();
    if (!m_temp->isValid()) {
        m_error = QStringLiteral("no temporary folder every account reaches");
        return false;
    }
    m_db = std::make_unique<TestDatabase>();
    if (!m_db->isValid()) {
        m_error = QStringLiteral("no test log");
        return false;
    }
    if (!m_temp->open(m_db->dataDir())) {
        m_error = QStringLiteral("cannot open the folders above ") + m_db->dataDir();
        return false;
    }
    m_answerer = std::make_unique<DialogAnswerer>();
    // The empty handler leaves every non-message-box dialog open for the test to drive; message
    // boxes are still pressed and recorded.
    m_answerer->setDialogHandler([](QDialog *) {});
    return true;
}

void BlockedLogFixture::tearDown()
{
    m_answerer.reset();
    m_db.reset();
    m_temp.reset();
}
