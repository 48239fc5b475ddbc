/*
 * Decorates the rows of an award query according to the row kind read from column 0. For the
 * "Confirmed" and "Worked" rows, column 2 shows the sum of the item columns as a slot count.
 * Columns 0 to 2 of the summary rows are bold. Item cells hide their number and show a colour and
 * a tool tip instead.
 */
#include "models/awardstablemodel.h"

#include <QColor>
#include <QFont>

AwardsTableModel::AwardsTableModel(QObject *parent)
    : QSqlQueryModel(parent)
{
}

QVariant AwardsTableModel::data(const QModelIndex &index, int role) const
{
    // NULL and non-numbers read as 0.
    const int kind = QSqlQueryModel::data(this->index(index.row(), 0)).toInt();
    const int value = QSqlQueryModel::data(index).toInt();

    if (role == Qt::DisplayRole && (kind == 1 || kind == 2) && index.column() == 2) {
        int slotCount = 0;
        // The slots are summed from column 3 onward: values 1, 0 and 2 give "Slots: 3" followed by
        // two spaces.
        for (int column = 3; column < columnCount(); ++column)
            slotCount += QSqlQueryModel::data(this->index(index.row(), column)).toInt();
        return tr("Slots: ") + QString::number(slotCount) + QStringLiteral("  ");
    }

    if (index.column() <= 2) {
        if (role == Qt::FontRole && kind <= 2) {
            QFont font;
            font.setWeight(QFont::Bold);
            return font;
        }
        return QSqlQueryModel::data(index, role);
    }

    // Kinds below 3 pass through untouched here; any kind of 3 or above is drawn as an item.
    if (kind < 3)
        return QSqlQueryModel::data(index, role);

    switch (role) {
    case Qt::DisplayRole:
        return QString();
    case Qt::ToolTipRole:
        if (value >= 2)
            return tr("Confirmed");
        // Any value below 1 counts as still waiting, and its background falls back to the query's
        // own.
        return value == 1 ? tr("Worked") : tr("Still Waiting");
    case Qt::BackgroundRole:
        if (value >= 2)
            return QColor(0, 255, 0);
        if (value == 1)
            return QColor(255, 165, 0, 255);
        return QSqlQueryModel::data(index, role);
    case Qt::ForegroundRole:
        // A transparent pen hides any text the cell might still carry.
        return QColor(Qt::transparent);
    default:
        return QSqlQueryModel::data(index, role);
    }
}

#include "moc_awardstablemodel.cpp"
