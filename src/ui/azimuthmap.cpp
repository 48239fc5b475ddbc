#include "ui/azimuthmap.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.ui.azimuthmap")

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TUVO_CLEAR_UPPER_VECTOR_STATE
#endif

namespace {

constexpr double pi = std::numbers::pi;

#ifdef TUVO_CLEAR_UPPER_VECTOR_STATE
__attribute__((target("avx"))) void zeroUpperVectorHalves()
{
    _mm256_zeroupper();
}
#endif

// Some of the toolkit's vector code leaves the upper halves of the AVX registers in use. Until
// they are cleared, every SSE instruction of the projection pays for a false dependency on them
// and the projection takes ten times as long (measured: 400 ms instead of 40 once a widget had
// been drawn). vzeroupper clears them.
void clearUpperVectorState()
{
#ifdef TUVO_CLEAR_UPPER_VECTOR_STATE
    if (__builtin_cpu_supports("avx"))
        zeroUpperVectorHalves();
#endif
}

// The source column or row of a position: trunc(fraction * extent) wrapped into 0..extent-1.
int wrapIndex(double fraction, int extent)
{
    const int index = static_cast<int>(std::trunc(fraction * extent));
    return (extent + index % extent) % extent;
}

} // namespace

AzimuthMap::AzimuthMap(int size)
    : m_size(size)
{
}

QImage AzimuthMap::worldPicture()
{
    static const QImage picture = [] {
        QImage image(QStringLiteral(":/res/map/nasabluemarble.jpg"));
        if (image.isNull())
            qCWarning(lcRuntime) << "Cannot read the world picture";
        // One 32-bit layout for the projection's pixel copies.
        return image.convertToFormat(QImage::Format_ARGB32);
    }();
    return picture;
}

QImage AzimuthMap::project(const QImage &source, double latitude, double longitude, int size)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << latitude << longitude << size;

    if (source.isNull() || size <= 0)
        return QImage();
    const QImage src = source.format() == QImage::Format_ARGB32 ? source
                                                                 : source.convertToFormat(QImage::Format_ARGB32);
    const int srcWidth = src.width();
    const int srcHeight = src.height();

    // Latitude counts positive southward here, as scene and picture rows do: so the station's
    // latitude enters with its sign flipped, and phi = -pi/2 is row 0 of the picture (north).
    const double phi0 = -(latitude / 90.0) * (pi / 2.0);
    const double lambda0 = (longitude / 180.0) * pi;
    const double sinPhi0 = std::sin(phi0);
    const double cosPhi0 = std::cos(phi0);

    // Angular distance from the centre along each axis, in radians: the rim is pi.
    std::vector<double> xs(size);
    for (int i = 0; i < size; ++i)
        xs[i] = (double(i) / size - 0.5) * 2.0 * pi;

    QImage dst(size, size, QImage::Format_ARGB32);
    clearUpperVectorState();
    for (int j = 0; j < size; ++j) {
        const double y = (double(j) / size - 0.5) * 2.0 * pi;
        auto *line = reinterpret_cast<QRgb *>(dst.scanLine(j));
        for (int i = 0; i < size; ++i) {
            const double x = xs[i];
            const double rho = std::sqrt(x * x + y * y);
            if (rho >= pi) {
                line[i] = qRgba(0, 0, 0, 0);
                continue;
            }
            double phi = phi0;
            double lambda = lambda0;
            if (rho != 0.0) {
                const double sinRho = std::sin(rho);
                const double cosRho = std::cos(rho);
                phi = std::asin(y * sinRho * cosPhi0 / rho + cosRho * sinPhi0);
                lambda = std::atan2(x * sinRho, rho * cosPhi0 * cosRho - y * sinPhi0 * sinRho) + lambda0;
            }
            const int column = wrapIndex(lambda / (2.0 * pi) + 0.5, srcWidth);
            const int row = wrapIndex(phi / pi + 0.5, srcHeight);
            line[i] = reinterpret_cast<const QRgb *>(src.constScanLine(row))[column];
        }
    }
    return dst;
}

double AzimuthMap::headingAt(const QPointF &scenePoint, double radius)
{
    const double x = scenePoint.x();
    const double y = scenePoint.y();
    if (std::sqrt(x * x + y * y) > radius)
        return qQNaN();
    double heading = std::atan2(x, -y) * 180.0 / pi;
    if (heading < 0.0)
        heading += 360.0;
    // Adding 0 turns the -0 of a point straight up into 0.
    return std::round(heading) + 0.0;
}

QPixmap AzimuthMap::pixmapFor(double latitude, double longitude)
{
    TUVO_TRACE_ENTRY;

    if (m_cached && latitude == m_cachedLatitude && longitude == m_cachedLongitude)
        return m_cachedPixmap;
    const QImage projected = project(worldPicture(), latitude, longitude, m_size);
    m_cachedPixmap = QPixmap::fromImage(projected);
    m_cached = !m_cachedPixmap.isNull();
    m_cachedLatitude = latitude;
    m_cachedLongitude = longitude;
    return m_cachedPixmap;
}
