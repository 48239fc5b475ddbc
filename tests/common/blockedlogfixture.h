#ifndef TESTS_BLOCKEDLOGFIXTURE_H
#define TESTS_BLOCKEDLOGFIXTURE_H

#include <QString>

#include <memory>

class DialogAnswerer;
class ReachableTemp;
class TestDatabase;

// What a test of changes stored the moment they are made shares among its cases, so that a
// BlockedLog can refuse them: a real log below a folder every account reaches (a read-only log
// is opened as "nobody"), and an answerer that records the message boxes and leaves the dialogs
// under test to the test. Set up in initTestCase, torn down in cleanupTestCase.
class BlockedLogFixture
{
public:
    BlockedLogFixture();
    ~BlockedLogFixture();
    BlockedLogFixture(const BlockedLogFixture &) = delete;
    BlockedLogFixture &operator=(const BlockedLogFixture &) = delete;

    // False with errorString() when a part could not be made.
    bool setUp();
    // The answerer goes first, the folder last.
    void tearDown();

    // Valid between setUp() and tearDown().
    TestDatabase &db() const { return *m_db; }
    DialogAnswerer &answerer() const { return *m_answerer; }
    QString errorString() const { return m_error; }

private:
    std::unique_ptr<ReachableTemp> m_temp;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DialogAnswerer> m_answerer;
    QString m_error;
};

#endif // TESTS_BLOCKEDLOGFIXTURE_H
