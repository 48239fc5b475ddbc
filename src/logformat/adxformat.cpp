#include "logformat/adxformat.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QIODevice>
#include <QSqlRecord>
#include <QTextStream>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

#include "core/debuglog.h"
#include "logformat/aditagscanner.h"
#include "logformat/xmlvaluecutter.h"

TUVO_LOGGING_MODULE("tuvo.logformat.adxformat")

namespace {

// XML 1.0 cannot hold control characters other than tab, line feed and carriage return, the
// two non-characters U+FFFE and U+FFFF, or a surrogate without its pair, not even as a
// character reference: written as they are they would make the whole file unreadable. They
// are left out.
QString xmlText(const QString &text)
{
    const auto allowed = [](const QString &s, qsizetype i) {
        const char16_t c = s.at(i).unicode();
        if (c < 0x20)
            return c == u'\t' || c == u'\n' || c == u'\r';
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
        if (QChar::isHighSurrogate(c))
            return i + 1 < s.size() && QChar::isLowSurrogate(s.at(i + 1).unicode());
        if (QChar::isLowSurrogate(c))
            return i > 0 && QChar::isHighSurrogate(s.at(i - 1).unicode());
        return true;
    };
    qsizetype i = 0;
    while (i < text.size() && allowed(text, i))
        ++i;
    if (i == text.size())
        return text;
    QString clean;
    clean.reserve(text.size());
    clean.append(QStringView(text).left(i));
    for (; i < text.size(); ++i) {
        if (allowed(text, i))
            clean.append(text.at(i));
    }
    return clean;
}

} // namespace

AdxFormat::AdxFormat(QTextStream &stream)
    : AdiFormat(stream, false)
{
    TUVO_TRACE_ENTRY;
    stream.setEncoding(QStringConverter::Utf8);
}

AdxFormat::~AdxFormat() = default;

// ---------------------------------------------------------------------------------------------
// Writing

void AdxFormat::exportStart()
{
    TUVO_TRACE_ENTRY;

    const QString timestamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd hhmmss"));
    m_writeFailed = false;
    if (stream.device()) {
        writer = std::make_unique<QXmlStreamWriter>(stream.device());
    } else if (stream.string()) {
        writer = std::make_unique<QXmlStreamWriter>(stream.string());
    } else {
        qCWarning(lcRuntime) << "ADX Writer has nothing to write to";
        m_writeFailed = true;
        return;
    }
    writer->setAutoFormatting(true);
    writer->writeStartDocument();
    writer->writeStartElement(QStringLiteral("ADX"));
    writer->writeStartElement(QStringLiteral("HEADER"));
    writer->writeTextElement(QStringLiteral("ADIF_VER"), adifVersion);
    writer->writeTextElement(QStringLiteral("PROGRAMID"), programId);
    writer->writeTextElement(QStringLiteral("PROGRAMVERSION"), QStringLiteral(TUVO_VERSION));
    writer->writeTextElement(QStringLiteral("CREATED_TIMESTAMP"), timestamp);
    writer->writeEndElement();
    writer->writeStartElement(QStringLiteral("RECORDS"));
}

void AdxFormat::exportEnd()
{
    TUVO_TRACE_ENTRY;

    if (!writer)
        return;
    writer->writeEndDocument();
    m_writeFailed = m_writeFailed || writer->hasError();
    writer.reset();
}

void AdxFormat::exportContact(const QSqlRecord &record, QMap<QString, QString> *extraFields)
{
    TUVO_TRACE_ENTRY;

    if (!writer) {
        qCWarning(lcRuntime) << "ADX Writer is not ready";
        return;
    }
    writer->writeStartElement(QStringLiteral("RECORD"));
    writeContactFields(record, extraFields);
    writer->writeEndElement();
}

void AdxFormat::writeSQLRecord(const QSqlRecord &record, QMap<QString, QString> *extraFields)
{
    TUVO_TRACE_ENTRY;

    AdiFormat::writeSQLRecord(record, extraFields);

    // ADX carries any character, so the international twins are fields of their own. Their
    // positions are looked up once for the export run's rows and checked by name otherwise.
    const ExportRow *row = rowBeingWritten(record);
    if (row && m_intlLayoutId != row->layoutId) {
        m_intlLayoutId = row->layoutId;
        m_intlColumns.clear();
        for (const QString &column : INTLFields)
            m_intlColumns.append(int(row->names.indexOf(column)));
    } else if (!row) {
        m_intlLayoutId = 0;
    }
    int slot = 0;
    for (auto it = INTLFields.cbegin(); it != INTLFields.cend(); ++it, ++slot) {
        int index = slot < m_intlColumns.size() ? m_intlColumns.at(slot) : -1;
        if (!row && (index < 0 || index >= record.count() || record.fieldName(index) != it.value())) {
            index = record.indexOf(it.value());
            if (m_intlColumns.size() <= slot)
                m_intlColumns.resize(slot + 1, -1);
            m_intlColumns[slot] = index;
        }
        const QVariant value = columnValue(record, index);
        writeField(it.value(), value.isValid(), value.toString(), QString());
    }
}

void AdxFormat::writeField(const QString &name, bool exported, const QString &value, const QString &type)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << name << exported << value << type;

    if (writeAppField(name, exported, value, type))
        return;
    if (!exported || value.isEmpty())
        return;

    const QString text = xmlText(normalizeLineBreaks(value, isMultilineField(name, type), QStringLiteral("\n")));
    if (text.isEmpty())
        return;
    if (!writer) {
        qCWarning(lcRuntime) << "ADX Writer is not ready";
        return;
    }
    writer->writeTextElement(name.toUpper(), text);
}

bool AdxFormat::writeAppField(const QString &name, bool exported, const QString &value, const QString &type)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << name << exported << value << type;

    if (!name.startsWith(QLatin1String("app_"), Qt::CaseInsensitive))
        return false;
    // The program id runs to the first "_" after "app_"; the field name is the rest.
    const qsizetype separator = name.indexOf(QLatin1Char('_'), 4);
    if (separator <= 4)
        return false;
    const QString program = name.mid(4, separator - 4);
    const QString field = name.mid(separator + 1);
    if (field.isEmpty())
        return false;
    if (!exported)
        return true;

    // A field whose type the program does not know is written without one, as ADI writes it:
    // a TYPE given here would come back from the import as a type the field never had. Its
    // line breaks stay, as in a multi-line field.
    const QString appType = type.toUpper();
    const bool multiline = appType.isEmpty() || isMultilineField(name, appType);
    const QString text = xmlText(normalizeLineBreaks(value, multiline, QStringLiteral("\n")));
    if (text.isEmpty())
        return true;
    if (!writer) {
        qCWarning(lcRuntime) << "ADX Writer is not ready";
        return true;
    }
    writer->writeStartElement(QStringLiteral("APP"));
    writer->writeAttribute(QStringLiteral("PROGRAMID"), xmlText(program));
    writer->writeAttribute(QStringLiteral("FIELDNAME"), xmlText(field));
    if (!appType.isEmpty())
        writer->writeAttribute(QStringLiteral("TYPE"), xmlText(appType));
    writer->writeCharacters(text);
    writer->writeEndElement();
    return true;
}

QString AdxFormat::outputError() const
{
    if (m_writeFailed || (writer && writer->hasError()))
        return tr("Cannot write the ADX document");
    return QString();
}

// ---------------------------------------------------------------------------------------------
// Reading

void AdxFormat::importStart()
{
    TUVO_TRACE_ENTRY;

    m_readerErrorNoted = false;
    m_recordsFound = false;
    m_startProblems.clear();
    reader.reset();
    if (stream.device()) {
        // A document in memory is held already; one read from a device need not be.
        constexpr qint64 MaxMarkup = 16 * AdiTagScanner::MaxKeptValue;
        m_input = std::make_unique<XmlValueCutter>(stream.device(), AdiTagScanner::MaxKeptValue, MaxMarkup);
        m_input->open(QIODevice::ReadOnly);
        reader = std::make_unique<QXmlStreamReader>(m_input.get());
    } else if (stream.string())
        reader = std::make_unique<QXmlStreamReader>(*stream.string());
    else
        return;

    // RECORDS inside the root ADX, anywhere but inside HEADER; other roots are passed over.
    int depth = 0;
    int adxDepth = 0;  // depth of the open ADX element, 0 outside it
    while (!reader->atEnd()) {
        reader->readNext();
        if (reader->isDTD())
            noteExternalEntities();
        if (reader->isStartElement()) {
            ++depth;
            const QStringView name = reader->name();
            qCDebug(lcRuntime) << name;
            if (adxDepth == 0) {
                if (name == u"ADX") {
                    adxDepth = depth;
                } else {
                    reader->skipCurrentElement();
                    --depth;
                }
            } else if (name == u"HEADER") {
                reader->skipCurrentElement();
                --depth;
            } else if (name == u"RECORDS") {
                qCDebug(lcRuntime) << "records found";
                m_recordsFound = true;
                return;
            }
        } else if (reader->isEndElement()) {
            if (depth == adxDepth)
                adxDepth = 0;
            --depth;
        }
    }
}

void AdxFormat::importEnd()
{
    TUVO_TRACE_ENTRY;
    reader.reset();
    m_input.reset();
}

namespace {

// The line and column (both counted from 1, the column in characters) of the first byte of a
// device that is no part of valid UTF-8; false when all is valid or the device cannot be read
// again from its start. The device's position is restored.
bool findInvalidUtf8(QIODevice *device, qint64 *line, qint64 *column)
{
    if (!device || !device->isOpen() || device->isSequential())
        return false;
    const qint64 saved = device->pos();
    if (!device->seek(0))
        return false;
    qint64 l = 1, c = 1;             // where the next character begins
    qint64 leadLine = 1, leadColumn = 1;
    int needed = 0;                  // continuation bytes still to come
    unsigned low = 0x80, high = 0xBF;
    bool found = false;
    while (!found) {
        const QByteArray chunk = device->read(1 << 16);
        if (chunk.isEmpty())
            break;
        for (const char byte : chunk) {
            const auto b = static_cast<unsigned char>(byte);
            if (needed > 0) {
                if (b < low || b > high) {
                    found = true;
                    break;
                }
                low = 0x80;
                high = 0xBF;
                if (--needed == 0)
                    ++c;
                continue;
            }
            leadLine = l;
            leadColumn = c;
            const int length = AdiTagScanner::utf8SequenceLength(b, &low, &high);
            if (length == 0) {
                found = true;
                break;
            }
            needed = length - 1;
            if (b == '\n') {
                ++l;
                c = 1;
            } else if (length == 1) {
                ++c;
            }
        }
    }
    found = found || needed > 0;
    device->seek(saved);
    if (found) {
        *line = leadLine;
        *column = leadColumn;
    }
    return found;
}

} // namespace

void AdxFormat::noteReaderError()
{
    if (m_readerErrorNoted)
        return;
    m_readerErrorNoted = true;
    qint64 line = reader->lineNumber();
    qint64 column = reader->columnNumber();
    // The reader decodes the document in large blocks and reports a bad byte where its block
    // began; the position of the byte itself is found in the document's bytes.
    const QString encoding = reader->documentEncoding().toString();
    if (reader->errorString() == QCoreApplication::translate("QXmlStream", "Encountered incorrectly encoded content.")
        && (encoding.isEmpty() || encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0)) {
        findInvalidUtf8(stream.device(), &line, &column);
    }
    qCWarning(lcRuntime) << "ADX import stopped:" << reader->errorString() << line << column;
    addReadProblem(ERROR, tr("The ADX document is not well formed at line %1, column %2: %3")
                              .arg(line)
                              .arg(column)
                              .arg(reader->errorString()));
}

// An entity declared as an outside resource is never fetched: the reader reads it as empty
// text. That changes the values that use it, so each one is named.
void AdxFormat::noteExternalEntities()
{
    const QXmlStreamEntityDeclarations declarations = reader->entityDeclarations();
    for (const QXmlStreamEntityDeclaration &entity : declarations) {
        if (entity.systemId().isEmpty() && entity.publicId().isEmpty())
            continue;
        const QString source = entity.systemId().isEmpty() ? entity.publicId().toString() : entity.systemId().toString();
        qCWarning(lcRuntime) << "ADX external entity not resolved:" << entity.name() << source;
        ReadProblem problem;
        problem.text = tr("The entity \"%1\" refers to \"%2\" outside the file, which is never opened: every "
                          "value that uses it lacks its text")
                           .arg(entity.name().left(80).toString(), source.left(200));
        problem.wholeFile = true;
        problem.kind = QStringLiteral("adx external entity");
        m_startProblems.append(problem);
    }
}

// The text of the element the reader stands at, as readElementText gives it, but no more than
// the reader keeps of any value: the rest is passed over piece by piece as the XML reader hands
// it out. length gets the length the whole text had.
// A later field of the name replaces the earlier one, cut or not.
void AdxFormat::noteCut(const QString &key, const QString &text, qint64 length)
{
    if (length > text.size())
        readCutLengths.insert(key, length);
    else
        readCutLengths.remove(key);
}

QString AdxFormat::readElementText(qint64 &length)
{
    QString text;
    length = 0;
    while (!reader->atEnd()) {
        switch (reader->readNext()) {
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference: {
            const QStringView piece = reader->text();
            length += piece.size();
            const qsizetype room = qsizetype(AdiTagScanner::MaxKeptValue) - text.size();
            if (room > 0)
                text.append(piece.left(room));
            break;
        }
        case QXmlStreamReader::ProcessingInstruction:
            // The input device cut the text here: the instruction says how long it was.
            if (reader->processingInstructionTarget() == XmlValueCutter::cutTarget)
                length = std::max(length, reader->processingInstructionData().toLongLong());
            break;
        case QXmlStreamReader::Comment:
            break;
        case QXmlStreamReader::EndElement:
            if (length > text.size() && text.size() > 0 && text.back().isHighSurrogate())
                text.chop(1);
            return text;
        case QXmlStreamReader::StartElement:
            reader->raiseError(QCoreApplication::translate("QXmlStream", "Expected character data."));
            return text;
        default:
            if (reader->hasError())
                return text;
            break;
        }
    }
    return text;
}

bool AdxFormat::readContact(QMap<QString, QVariant> &contact)
{
    TUVO_TRACE_ENTRY;

    readCutLengths.clear();
    if (!reader)
        return false;
    for (const ReadProblem &problem : std::exchange(m_startProblems, {}))
        addReadProblem(problem);
    if (reader->hasError()) {
        noteReaderError();
        return false;
    }
    if (!m_recordsFound) {
        if (!m_readerErrorNoted) {
            m_readerErrorNoted = true;
            addReadProblem(WARNING, tr("The file holds no ADX element with RECORDS"));
        }
        return false;
    }
    if (reader->atEnd())
        return false;

    // To the next RECORD; anything else inside RECORDS is passed over.
    while (true) {
        if (!reader->readNextStartElement()) {
            if (reader->hasError())
                noteReaderError();
            else if (reader->isEndElement() && reader->name() == u"RECORDS")
                qCDebug(lcRuntime) << "End Records Element";
            return false;
        }
        if (reader->name() == u"RECORD")
            break;
        reader->skipCurrentElement();
        if (reader->hasError()) {
            noteReaderError();
            return false;
        }
        if (reader->atEnd())
            return false;
    }

    while (reader->readNextStartElement()) {
        const QStringView name = reader->name();
        if (name.compare(u"APP", Qt::CaseInsensitive) == 0) {
            QString program, field, type;
            bool hasProgram = false, hasField = false, hasType = false;
            const QXmlStreamAttributes attributes = reader->attributes();
            for (const QXmlStreamAttribute &attribute : attributes) {
                const QStringView attributeName = attribute.name();
                if (!hasProgram && attributeName.compare(u"PROGRAMID", Qt::CaseInsensitive) == 0) {
                    program = attribute.value().toString();
                    hasProgram = true;
                } else if (!hasField && attributeName.compare(u"FIELDNAME", Qt::CaseInsensitive) == 0) {
                    field = attribute.value().toString();
                    hasField = true;
                } else if (!hasType && attributeName.compare(u"TYPE", Qt::CaseInsensitive) == 0) {
                    type = attribute.value().toString();
                    hasType = true;
                }
            }
            qint64 length = 0;
            const QString text = readElementText(length);
            if (reader->hasError())
                break;
            QString key = QStringLiteral("app");
            if (program.isEmpty() || field.isEmpty()) {
                contact.insert(key, text);
            } else {
                // Without a type the value is kept as a plain text, as an ADI field is and as
                // the export wrote it.
                key = (QStringLiteral("app_") + program + QLatin1Char('_') + field).toLower();
                if (type.isEmpty())
                    contact.insert(key, text);
                else
                    contact.insert(key, QVariantMap{{QStringLiteral("value"), text}, {QStringLiteral("type"), type.toUpper()}});
            }
            noteCut(key, text, length);
        } else {
            qCDebug(lcRuntime) << "adding element " << name;
            QString key = QString::fromLatin1(name.toLatin1()).toLower();
            qint64 length = 0;
            const QString text = readElementText(length);
            if (reader->hasError())
                break;
            contact.insert(key, text);
            noteCut(key, text, length);
        }
    }
    // A record the XML breaks off in is not delivered: it may lack any of its fields.
    if (reader->hasError()) {
        noteReaderError();
        return false;
    }
    return true;
}

#include "moc_adxformat.cpp"
