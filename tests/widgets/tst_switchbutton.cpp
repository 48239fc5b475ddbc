/*
 * Tests the switch button by rendering it onto a transparent image and reading pixels: the thumb
 * is the box of fully opaque pixels inside the 40-pixel indicator, the track is sampled at fixed
 * points, and anything with alpha outside the indicator is counted as text. In a 40 by 24 button
 * the thumb centre moves between x 11 when off and x 29 when on at y 12. Clicks change state and
 * the signal at once but slide the thumb over time, while a hidden button changes at once without
 * running its animations. Further tests cover disabled colours, right-to-left placement, the size
 * hint, and how Animator handles target changes, hidden or deleted targets and a missing end
 * value.
 */
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>

#include "ui/component/animator.h"
#include "ui/component/switchbutton.h"

namespace {

const QColor thumbOff(0xFA, 0xFA, 0xFA);
const QColor thumbOn(0x00, 0xBC, 0xD4);
const QColor thumbDisabled(0xBD, 0xBD, 0xBD);
// Width in pixels of the indicator, which is also the whole width of a switch with no text.
constexpr int indicatorWidth = 40;

// The switch alone on a transparent image, so that the track's own alpha can be read.
QImage render(SwitchButton &button)
{
    // Filling with transparent leaves alpha 0 on every pixel the switch does not paint.
    QImage image(button.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Only DrawChildren is passed, without DrawWindowBackground, so no widget background covers
    // the translucent track.
    button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Centre of the thumb: the middle of the box of fully opaque pixels inside the indicator
// (nothing else there is opaque: the track is translucent, the shadow faint).
QPointF thumbCentre(const QImage &image, int indicatorLeft)
{
    // Starts with an empty box: left and top at their maximum, right and bottom at -1.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        // Only the indicator's columns are scanned, clipped to the image width.
        for (int x = indicatorLeft; x < indicatorLeft + indicatorWidth && x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) == 255) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
    }
    // No fully opaque pixel was found.
    if (right < 0)
        return QPointF(-1, -1);
    // The box edges are inclusive, so a thumb spanning columns 4 to 17 gives (4 + 17 + 1) / 2 =
    // 11, the middle of its 14 pixels.
    return QPointF((left + right + 1) / 2.0, (top + bottom + 1) / 2.0);
}

QColor colorAt(const QImage &image, QPointF point)
{
    // The coordinates are truncated to whole pixels.
    return image.pixelColor(int(point.x()), int(point.y()));
}

// Colour channels may differ by the tolerance, but alpha must match exactly.
bool near(const QColor &got, const QColor &want, int tolerance = 2)
{
    return qAbs(got.red() - want.red()) <= tolerance && qAbs(got.green() - want.green()) <= tolerance
           && qAbs(got.blue() - want.blue()) <= tolerance && got.alpha() == want.alpha();
}

QString describe(const QColor &color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

// Strongest alpha of the pixels outside the indicator: the text.
int maxTextAlpha(const QImage &image, int indicatorLeft, int *textLeft = nullptr, int *textRight = nullptr)
{
    int maxAlpha = 0;
    // The horizontal extent of every pixel outside the indicator that has any alpha, reported
    // through the optional out-parameters.
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Columns of the indicator are skipped, leaving only the text.
            if (x >= indicatorLeft && x < indicatorLeft + indicatorWidth)
                continue;
            const int alpha = qAlpha(image.pixel(x, y));
            if (alpha > 0) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
            maxAlpha = qMax(maxAlpha, alpha);
        }
    }
    if (textLeft)
        *textLeft = left;
    if (textRight)
        *textRight = right;
    return maxAlpha;
}

} // namespace

// A macro so that a failure message shows both the rendered and the wanted colour.
#define COMPARE_COLOR(got, want)                                                                    \
    QVERIFY2(near((got), (want)), qPrintable(describe(got) + QStringLiteral(" instead of ") + describe(want)))

class TestSwitchButton : public QObject
{
    Q_OBJECT

private slots:
    void initialLook();
    void clickSlidesAndFades();
    void switchingOffStartsWhereTheThumbIs();
    void hiddenSwitchChangesAtOnce();
    void disabledSwitch_data();
    void disabledSwitch();
    void layoutDirection_data();
    void layoutDirection();
    void sizeHint_data();
    void sizeHint();
    void animatorTarget();
};

void TestSwitchButton::initialLook()
{
    SwitchButton button;
    button.resize(40, 24);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QCOMPARE(button.objectName(), QStringLiteral("Switch"));
    QVERIFY(button.isCheckable());
    QVERIFY(!button.isChecked());

    const QImage image = render(button);
    // Off, the thumb sits at the left end of the 40 by 24 button.
    QCOMPARE(thumbCentre(image, 0), QPointF(11, 12));
    COMPARE_COLOR(colorAt(image, {11, 12}), thumbOff);
    // When off, the track to the right of the thumb is black at alpha 97.
    COMPARE_COLOR(image.pixelColor(25, 11), QColor(0, 0, 0, 97));
    // Outside the track and the shadow nothing is drawn.
    QCOMPARE(qAlpha(image.pixel(36, 2)), 0);
}

void TestSwitchButton::clickSlidesAndFades()
{
    SwitchButton button;
    button.resize(40, 24);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    // The signal's first argument is 2 after checking and 0 after unchecking.
    QSignalSpy states(&button, &SelectionControl::stateChanged);

    // The checked state and the signal change immediately; the thumb does not.
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.at(0).at(0).toInt(), 2);
    QVERIFY(button.isChecked());
    // It slides: at the click the thumb is still where it was.
    QImage image = render(button);
    QCOMPARE(thumbCentre(image, 0), QPointF(11, 12));

    // QTRY_COMPARE polls until the slide ends at the right-hand position or QTest's timeout runs
    // out.
    QTRY_COMPARE(thumbCentre(render(button), 0), QPointF(29, 12));
    QTRY_VERIFY(near(colorAt(render(button), {29, 12}), thumbOn));
    image = render(button);
    // When on, the track left of the thumb is the thumb's colour at alpha 128.
    COMPARE_COLOR(image.pixelColor(14, 11), QColor(0, 188, 212, 128));

    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(states.count(), 2);
    QCOMPARE(states.at(1).at(0).toInt(), 0);
    QVERIFY(!button.isChecked());
    // Right after unchecking, the thumb has not started moving back yet.
    QCOMPARE(thumbCentre(render(button), 0), QPointF(29, 12));

    QTRY_COMPARE(thumbCentre(render(button), 0), QPointF(11, 12));
    QTRY_VERIFY(near(colorAt(render(button), {11, 12}), thumbOff));
    COMPARE_COLOR(render(button).pixelColor(25, 11), QColor(0, 0, 0, 97));
}

void TestSwitchButton::switchingOffStartsWhereTheThumbIs()
{
    SwitchButton button;
    button.resize(40, 24);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));

    QTest::mouseClick(&button, Qt::LeftButton);
    // Catch the thumb on its way if the machine lets us; where it is does not matter.
    QPointF before = thumbCentre(render(button), 0);
    QElapsedTimer clock;
    clock.start();
    // Polls every millisecond for up to two seconds until the thumb passes x 15; if the slide
    // finishes first, before is simply the final position.
    while (before.x() < 15 && clock.elapsed() < 2000) {
        QTest::qWait(1);
        before = thumbCentre(render(button), 0);
    }

    QTest::mouseClick(&button, Qt::LeftButton);
    // The reverse slide starts from wherever the thumb was caught, not from the right end.
    QCOMPARE(thumbCentre(render(button), 0), before);
    QTRY_COMPARE(thumbCentre(render(button), 0), QPointF(11, 12));

    // Switching on always starts at the left end.
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(thumbCentre(render(button), 0), QPointF(11, 12));
    QTRY_COMPARE(thumbCentre(render(button), 0), QPointF(29, 12));
}

void TestSwitchButton::hiddenSwitchChangesAtOnce()
{
    SwitchButton button;
    button.resize(40, 24);
    QSignalSpy states(&button, &SelectionControl::stateChanged);
    const QList<QVariantAnimation *> animations = button.findChildren<QVariantAnimation *>();
    // The button owns three animations, none of which may run while it is hidden.
    QCOMPARE(animations.size(), 3);

    button.setChecked(true);
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.at(0).at(0).toInt(), 2);
    for (const QVariantAnimation *animation : animations)
        QCOMPARE(animation->state(), QAbstractAnimation::Stopped);
    QImage image = render(button);
    QCOMPARE(thumbCentre(image, 0), QPointF(29, 12));
    COMPARE_COLOR(colorAt(image, {29, 12}), thumbOn);
    COMPARE_COLOR(image.pixelColor(14, 11), QColor(0, 188, 212, 128));

    button.setChecked(false);
    QCOMPARE(states.count(), 2);
    QCOMPARE(states.at(1).at(0).toInt(), 0);
    image = render(button);
    QCOMPARE(thumbCentre(image, 0), QPointF(11, 12));
    COMPARE_COLOR(colorAt(image, {11, 12}), thumbOff);
    COMPARE_COLOR(image.pixelColor(25, 11), QColor(0, 0, 0, 97));

    // Shown afterwards it keeps the look it was given.
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QCOMPARE(thumbCentre(render(button), 0), QPointF(11, 12));
}

void TestSwitchButton::disabledSwitch_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<qreal>("thumbX");
    QTest::addColumn<int>("trackX");

    // The track is sampled on the side the thumb is not on: column 25 when off, column 14 when on.
    QTest::newRow("off") << false << qreal(11) << 25;
    QTest::newRow("on") << true << qreal(29) << 14;
}

void TestSwitchButton::disabledSwitch()
{
    QFETCH(bool, checked);
    QFETCH(qreal, thumbX);
    QFETCH(int, trackX);

    SwitchButton button;
    button.setText(QStringLiteral("Mode"));
    // The size hint gives room for the text, so text pixels exist to measure.
    button.resize(button.sizeHint());
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    button.setChecked(checked);
    // The text alpha is read while the button is still enabled, to compare with the disabled
    // rendering.
    const int enabledTextAlpha = maxTextAlpha(render(button), 0);

    button.setEnabled(false);
    const QImage image = render(button);
    QCOMPARE(thumbCentre(image, 0), QPointF(thumbX, 12));
    COMPARE_COLOR(colorAt(image, {thumbX, 12}), thumbDisabled);
    const QColor track = image.pixelColor(trackX, 11);
    // rgb() drops alpha, so this compares only the colour; alpha is checked separately, within 1
    // of 31.
    QCOMPARE(track.rgb(), QColor(Qt::black).rgb());
    QVERIFY2(qAbs(track.alpha() - 31) <= 1, qPrintable(describe(track)));   // 0.12 x 255

    const int disabledTextAlpha = maxTextAlpha(image, 0);
    QVERIFY2(enabledTextAlpha > 200, qPrintable(QString::number(enabledTextAlpha)));
    QVERIFY2(disabledTextAlpha > 0 && disabledTextAlpha <= 67, qPrintable(QString::number(disabledTextAlpha)));   // 0.26 x 255
}

void TestSwitchButton::layoutDirection_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QString>("text");

    QTest::newRow("left to right, no text") << Qt::LeftToRight << QString();
    QTest::newRow("left to right, text") << Qt::LeftToRight << QStringLiteral("Mode");
    QTest::newRow("right to left, no text") << Qt::RightToLeft << QString();
    QTest::newRow("right to left, text") << Qt::RightToLeft << QStringLiteral("Mode");
}

void TestSwitchButton::layoutDirection()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QString, text);

    SwitchButton button;
    button.setLayoutDirection(direction);
    button.setText(text);
    // Thirty spare pixels make the right-to-left indicator position differ from the left-to-right
    // one.
    button.resize(button.sizeHint().width() + 30, 24);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));

    // In right-to-left layout the indicator sits against the right edge.
    const int indicatorLeft = direction == Qt::RightToLeft ? button.width() - indicatorWidth : 0;
    const QImage image = render(button);
    QCOMPARE(thumbCentre(image, indicatorLeft), QPointF(indicatorLeft + 11, 12));
    COMPARE_COLOR(image.pixelColor(indicatorLeft + 25, 11), QColor(0, 0, 0, 97));

    int textLeft = 0, textRight = 0;
    const int textAlpha = maxTextAlpha(image, indicatorLeft, &textLeft, &textRight);
    if (text.isEmpty()) {
        QCOMPARE(textAlpha, 0);
        return;
    }
    QVERIFY(textAlpha > 0);
    if (direction == Qt::RightToLeft) {
        // All text pixels must lie left of the indicator.
        QVERIFY2(textRight < indicatorLeft, qPrintable(QStringLiteral("%1 %2").arg(textRight).arg(indicatorLeft)));
    } else {
        QVERIFY(textLeft >= indicatorWidth);
        QVERIFY(textLeft < indicatorWidth + 5);   // aligned to the indicator, not centred
    }
}

void TestSwitchButton::sizeHint_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("no text") << QString();
    QTest::newRow("short text") << QStringLiteral("CW");
    QTest::newRow("long text") << QStringLiteral("Send while typing");
}

void TestSwitchButton::sizeHint()
{
    QFETCH(QString, text);

    SwitchButton button;
    button.setText(text);
    // Width is 40 plus the text's advance, so with no text the hint is 40 by 24.
    QCOMPARE(button.sizeHint(), QSize(40 + QFontMetrics(button.font()).horizontalAdvance(text), 24));
    QCOMPARE(button.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
}

void TestSwitchButton::animatorTarget()
{
    QWidget target;
    target.resize(10, 10);
    target.show();
    QVERIFY(QTest::qWaitForWindowExposed(&target));
    QObject other;

    Animator animator(&target);
    QCOMPARE(animator.targetObject(), &target);
    // With setup(10000) the animation is still running when the next checks look at it.
    animator.setup(10000);
    animator.interpolate(0, 100);
    QCOMPARE(animator.state(), QAbstractAnimation::Running);

    // QTest fails the test if this exact warning is not emitted.
    QTest::ignoreMessage(QtWarningMsg, "Animation::setTargetObject: you can't change the target of a running animation");
    animator.setTargetObject(&other);
    QCOMPARE(animator.targetObject(), &target);
    // The targetObject property reads the same pointer as the getter.
    QCOMPARE(animator.property("targetObject").value<QObject *>(), &target);

    // A hidden widget does not take the frame: the animation stops by itself.
    target.hide();
    QTRY_COMPARE(animator.state(), QAbstractAnimation::Stopped);
    animator.setTargetObject(&other);
    QCOMPARE(animator.targetObject(), &other);

    // Jumps without running.
    animator.setTargetObject(&target);
    // Setting the current value while stopped changes the value without starting the animation.
    animator.setCurrentValue(42);
    QCOMPARE(animator.currentValue().toInt(), 42);
    QCOMPARE(animator.state(), QAbstractAnimation::Stopped);

    {
        auto *doomed = new QObject;
        Animator orphan(doomed);
        // After the target is deleted, targetObject reads null, and interpolating then emits a
        // warning.
        delete doomed;
        QCOMPARE(orphan.targetObject(), nullptr);
        orphan.setup(10);
        QTest::ignoreMessage(QtWarningMsg, "Animation::updateState: Changing state of an animation without target");
        orphan.interpolate(0, 1);
    }

    target.show();
    QVERIFY(QTest::qWaitForWindowExposed(&target));
    Animator noEnd(&target);
    noEnd.setup(10000);
    noEnd.setStartValue(0);
    QTest::ignoreMessage(QtWarningMsg, "Animation::updateState (QWidget): starting an animation without end value");
    // Starting with a start value but no end value emits a warning instead of running normally.
    noEnd.start();
}

// The moc include is needed because TestSwitchButton is declared in this file.
QTEST_MAIN(TestSwitchButton)
#include "tst_switchbutton.moc"
