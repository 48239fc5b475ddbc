/*
 * Turns the three-digit band cells of the status table into letters, a tool tip, centring and
 * colours, while column 0 and invalid indexes get the query model's own data. Every role but the
 * raw value is derived from letters(), and the foreground is derived from the background this same
 * method returns, so the settings for which confirmations count are read again on every call.
 */
#include "models/dxcctablemodel.h"

#include <QColor>
#include <QStringList>

#include "core/logparam.h"
#include "data/data.h"
#include "data/dxccstatus.h"

DxccTableModel::DxccTableModel(QObject *parent)
    : QSqlQueryModel(parent)
{
}

QString DxccTableModel::letters(const QModelIndex &index) const
{
    // A NULL cell reads as an empty text, so it falls under the length test below and shows
    // nothing.
    const QString raw = QSqlQueryModel::data(index, Qt::DisplayRole).toString();
    if (raw.size() < 3)
        return QString();
    // Only "111" shows as worked; any other raw value without a 2 gives an empty text. For example
    // "212" gives "eP" and "110" gives "".
    if (raw == QLatin1String("111"))
        return QStringLiteral("W");

    QString text;
    if (raw.at(0) == u'2')
        text += u'e';
    if (raw.at(1) == u'2')
        text += u'L';
    if (raw.at(2) == u'2')
        text += u'P';
    return text;
}

QVariant DxccTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() == 0)
        return QSqlQueryModel::data(index, role);

    switch (role) {
    case Qt::DisplayRole:
        return letters(index);

    case Qt::ToolTipRole: {
        const QString text = letters(index);
        QStringList words;
        if (text.contains(u'W'))
            words << tr("Worked");
        if (text.contains(u'e'))
            words << tr("eQSL");
        if (text.contains(u'L'))
            words << tr("LoTW");
        if (text.contains(u'P'))
            words << tr("Paper");
        return words.join(QStringLiteral(", "));
    }

    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);

    case Qt::BackgroundRole: {
        const QString text = letters(index);
        // One letter of a service that the settings count is enough: with only LoTW counted, "eP"
        // is not confirmed but is still coloured as worked.
        const bool confirmed = (LogParam::getDxccConfirmedByLotw() && text.contains(u'L'))
                               || (LogParam::getDxccConfirmedByPaper() && text.contains(u'P'))
                               || (LogParam::getDxccConfirmedByEqsl() && text.contains(u'e'));
        // A confirmed slot takes the colour the user gave to new band and new mode.
        if (confirmed)
            return Data::statusToColor(DxccStatus::NewMode, false, QColor(Qt::transparent));
        if (!text.isEmpty())
            return Data::statusToColor(DxccStatus::Worked, false, QColor(Qt::transparent));
        // A cell with no letters keeps whatever background the query model gives it.
        return QSqlQueryModel::data(index, role);
    }

    case Qt::ForegroundRole: {
        // The text colour follows the background returned above, so both change together when the
        // settings change.
        const QColor background = data(index, Qt::BackgroundRole).value<QColor>();
        return Data::textColorForBackground(background, QColor(), QColor());
    }

    default:
        return QSqlQueryModel::data(index, role);
    }
}

#include "moc_dxcctablemodel.cpp"
