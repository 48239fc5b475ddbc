#ifndef TESTS_WEBVIEWTESTMAIN_H
#define TESTS_WEBVIEWTESTMAIN_H

#include <QApplication>
#include <QTest>

// Runs a test whose windows hold a web view: the engine needs shared contexts and, run as root,
// no sandbox. Fusion draws the same on every desktop, for the pictures.
template<typename TestObject>
int runWebViewTest(int argc, char *argv[])
{
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    TestObject test;
    return QTest::qExec(&test, argc, argv);
}

// The main function of such a test.
#define TUVO_WEBVIEW_TEST_MAIN(TestObject)                                                            \
    int main(int argc, char *argv[])                                                                  \
    {                                                                                                 \
        return runWebViewTest<TestObject>(argc, argv);                                                \
    }

#endif // TESTS_WEBVIEWTESTMAIN_H
