// The DX-cluster panel's passwords in the credential registry: the panel's current list, read
// whole while another thread replaces it, and deleted from a real Secret Service with the rest.

#include <QApplication>
#include <QTest>
#include <QThread>

#include <atomic>

#include "core/credentialregistry.h"
#include "core/credentialstore.h"
#include "ui/dxwidget.h"

namespace {

CredentialDescriptor cluster(const QString &server, const QString &user)
{
    return {QStringLiteral("DXC") + server, [user] { return user; }};
}

// The cluster's entries among all the registry lists.
QStringList clusterKeys()
{
    QStringList keys;
    // Other lists in the registry are skipped by the "DXC" prefix. Each kept entry is written as
    // key/user, for example "DXCdxc.example.org:7300/OK1ABC", in the order allDescriptors returns
    // them.
    const QList<CredentialDescriptor> all = CredentialRegistry::instance()->allDescriptors();
    for (const CredentialDescriptor &descriptor : all) {
        if (descriptor.storageKey.startsWith(QLatin1String("DXC")))
            keys.append(descriptor.storageKey + QLatin1Char('/') + descriptor.usernameProvider());
    }
    return keys;
}

} // namespace

class TestDxClusterCredentials : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void providerFollowsThePanel();
    void neverAMixWhileReplaced();
    void deleteAllRemovesClusterSecrets();
};

void TestDxClusterCredentials::initTestCase()
{
    // Set before any credential call, so every store and registry call in this run sees the same
    // application name.
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
}

void TestDxClusterCredentials::providerFollowsThePanel()
{
    // Registered before main: nothing listed until the panel sets up its servers.
    QVERIFY(clusterKeys().isEmpty());
    DxWidget::setCredentialDescriptors({cluster(QStringLiteral("dxc.example.org:7300"), QStringLiteral("OK1ABC")),
                                        cluster(QStringLiteral("127.0.0.1:7373"), QStringLiteral("OK1ABC-2"))});
    // The expected list keeps the order the descriptors were set in, and puts the user after the
    // slash.
    QCOMPARE(clusterKeys(), QStringList({QStringLiteral("DXCdxc.example.org:7300/OK1ABC"),
                                         QStringLiteral("DXC127.0.0.1:7373/OK1ABC-2")}));
    DxWidget::setCredentialDescriptors({});
    QVERIFY(clusterKeys().isEmpty());
}

void TestDxClusterCredentials::neverAMixWhileReplaced()
{
    // Servers are "a0".."a49" in one list and "b0".."b49" in the other. The character at index 3
    // of a key, just after "DXC", therefore tells which list a descriptor came from.
    QList<CredentialDescriptor> first, second;
    for (int i = 0; i < 50; ++i) {
        first.append(cluster(QStringLiteral("a%1").arg(i), QStringLiteral("A")));
        second.append(cluster(QStringLiteral("b%1").arg(i), QStringLiteral("B")));
    }
    DxWidget::setCredentialDescriptors(first);
    std::atomic<bool> stop = false;
    QThread *writer = QThread::create([&] {
        for (int i = 0; !stop; ++i)
            DxWidget::setCredentialDescriptors(i % 2 ? first : second);
    });
    writer->start();
    int mixed = 0;
    // Each of the 2000 reads must return all 50 entries, and each entry must carry the server
    // letter of the first one. A read that caught half of each list would count into mixed.
    for (int read = 0; read < 2000; ++read) {
        const QList<CredentialDescriptor> list = DxWidget::credentialDescriptors();
        QCOMPARE(list.size(), 50);
        const QChar server = list.constFirst().storageKey.at(3);
        for (const CredentialDescriptor &descriptor : list) {
            if (descriptor.storageKey.at(3) != server)
                ++mixed;
        }
    }
    // Stop must be set before the wait, or the writer loop never ends and wait never returns. The
    // thread from QThread::create has no parent, so it is deleted here by hand.
    stop = true;
    writer->wait();
    delete writer;
    QCOMPARE(mixed, 0);
    DxWidget::setCredentialDescriptors({});
}

void TestDxClusterCredentials::deleteAllRemovesClusterSecrets()
{
    CredentialStore *store = CredentialStore::instance();
    const QString key = QStringLiteral("DXCdxc.example.org:7300");
    QCOMPARE(store->savePassword(key, QStringLiteral("OK1ABC"), QStringLiteral("secret")), 0);
    QCOMPARE(store->savePassword(key, QStringLiteral("OK1XYZ"), QStringLiteral("other")), 0);
    QCOMPARE(store->getPassword(key, QStringLiteral("OK1ABC")), QStringLiteral("secret"));

    DxWidget::setCredentialDescriptors({cluster(QStringLiteral("dxc.example.org:7300"), QStringLiteral("OK1ABC"))});
    // Only OK1ABC is listed by the panel at this point, so only that user's secret is in reach of
    // deleteAllPasswords.
    store->deleteAllPasswords();

    QCOMPARE(store->getPassword(key, QStringLiteral("OK1ABC")), QString());
    // Only what the panel lists goes.
    QCOMPARE(store->getPassword(key, QStringLiteral("OK1XYZ")), QStringLiteral("other"));
    // The unlisted secret is removed by hand, so the real Secret Service keeps nothing from this
    // test.
    store->deletePassword(key, QStringLiteral("OK1XYZ"));
    DxWidget::setCredentialDescriptors({});
}

QTEST_MAIN(TestDxClusterCredentials)
#include "tst_dxclustercredentials.moc"
