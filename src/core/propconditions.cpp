/*
 * Stores the three propagation figures with their validity flags and announces each change.
 */
#include "core/propconditions.h"

PropConditions::PropConditions(QObject *parent)
    : QObject(parent)
{
}

void PropConditions::setValues(int flux, double kIndex, int aIndex)
{
    // For example, setValues(120, -1.0, 8) marks only the K index as not current and stores 0.0
    // for it.
    m_fluxValid = flux >= 0;
    m_flux = m_fluxValid ? flux : 0;
    m_kIndexValid = kIndex >= 0.0;
    m_kIndex = m_kIndexValid ? kIndex : 0.0;
    m_aIndexValid = aIndex >= 0;
    m_aIndex = m_aIndexValid ? aIndex : 0;
    emit conditionsUpdated();
}
