#ifndef CORE_PROPCONDITIONS_H
#define CORE_PROPCONDITIONS_H

#include <QHash>
#include <QObject>
#include <QString>

// The station's view of propagation: the last solar flux, K index and A index, each with
// whether it is still current. Until the downloads exist nothing is current; setValues
// stands in for them (tests, and whoever receives the figures meanwhile).
class PropConditions : public QObject
{
    Q_OBJECT
public:
    explicit PropConditions(QObject *parent = nullptr);

    bool isFluxValid() const { return m_fluxValid; }
    bool isKIndexValid() const { return m_kIndexValid; }
    bool isAIndexValid() const { return m_aIndexValid; }
    int getFlux() const { return m_flux; }
    double getKIndex() const { return m_kIndex; }
    int getAIndex() const { return m_aIndex; }

    // A value below 0 marks that figure as not current. Announces the new figures.
    void setValues(int flux, double kIndex, int aIndex);

signals:
    void conditionsUpdated();
    void auroraMapUpdated();
    void mufMapUpdated();
    // Spots per band, continent and hour: the DX panel's trend view.
    void dxTrendFinalized(QHash<QString, QHash<QString, QHash<QString, int>>> trend);

private:
    int m_flux = 0;
    double m_kIndex = 0.0;
    int m_aIndex = 0;
    bool m_fluxValid = false;
    bool m_kIndexValid = false;
    bool m_aIndexValid = false;
};

#endif // CORE_PROPCONDITIONS_H
