#ifndef MODELS_OWNENTITYLIST_H
#define MODELS_OWNENTITYLIST_H

class QObject;
class SqlListModel;

// The own DXCC entities of the log, fetched completely: column 0 the entity number, column 1
// the own country with the station callsigns used from it (cut after 49 characters, then
// "..."). Contacts without an own entity form the first row, with an empty text. No
// placeholder row. GUI thread only.
SqlListModel *createOwnEntityList(QObject *parent);

// The row of such a list to open on: the current station profile's entity when the list holds
// it, else the first row; -1 for an empty list.
int defaultOwnEntityRow(const SqlListModel *model);

#endif // MODELS_OWNENTITYLIST_H
