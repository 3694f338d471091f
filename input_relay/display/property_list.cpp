/*
 * Turns an XML property list into a QVariant tree by recursive descent over a pull parser. The
 * entry function builds a reader for a single use, finds the plist element and reads the one value
 * inside it; arrays and dictionaries call back into the value reader one level deeper. The methods
 * share the parser's position: a value is entered on its start element and, on success, left on
 * its own end element, which is how a container tells its next child from its own end. A failure
 * at any depth empties the whole result.
 */
#include "input_relay/display/property_list.h"

#include <QDateTime>
#include <QXmlStreamReader>

namespace tavrix::input_relay {
namespace {

// Deep enough for any real report, shallow enough that hostile nesting
// cannot exhaust the stack.
constexpr int kMaxDepth = 64;

class PlistReader {
public:
    explicit PlistReader(const QByteArray& xml) : m_xml(xml) { }

    std::optional<QVariant> read(QString* error)
    {
        std::optional<QVariant> root;
        while (!m_xml.atEnd() && !m_failed) {
            m_xml.readNext();
            if (m_xml.isStartElement()) {
                if (m_xml.name() == QLatin1String("plist")) {
                    root = readPlistBody();
                } else {
                    fail(QStringLiteral("unexpected root element <%1>").arg(m_xml.name().toString()));
                }
                break;
            }
        }
        if (!m_failed && m_xml.hasError())
            fail(m_xml.errorString());
        if (!m_failed && !root)
            fail(QStringLiteral("no <plist> element"));
        if (m_failed) {
            if (error)
                *error = m_error;
            return std::nullopt;
        }
        return root;
    }

private:
    QXmlStreamReader m_xml;
    // Set once and never cleared. It also separates a recorded failure from a document that simply
    // had no root value.
    bool m_failed = false;
    QString m_error;

    // Only the first failure is kept, so callers on the way out may report a vaguer one without
    // hiding the cause. If the parser itself has an error, its text replaces the message given
    // here.
    void fail(const QString& message)
    {
        if (!m_failed) {
            m_failed = true;
            m_error = m_xml.hasError() ? m_xml.errorString() : message;
        }
    }

    // Skips text, comments and other tokens between elements. Running out of input, or a parser
    // error, counts as failure and is recorded before returning false.
    bool nextStartOrEnd()
    {
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement() || m_xml.isEndElement())
                return true;
        }
        fail(QStringLiteral("unexpected end of document"));
        return false;
    }

    std::optional<QVariant> readPlistBody()
    {
        // "empty <plist>" is reported only when the end element comes straight away; if the input
        // ran out, the helper has already recorded that.
        if (!nextStartOrEnd() || !m_xml.isStartElement()) {
            fail(QStringLiteral("empty <plist>"));
            return std::nullopt;
        }
        return readValue(0);
    }

    // The reader stands on the value's start element.
    std::optional<QVariant> readValue(int depth)
    {
        // The root value has depth 0, so depth 64 is still read and depth 65 is refused.
        if (depth > kMaxDepth) {
            fail(QStringLiteral("nesting too deep"));
            return std::nullopt;
        }
        const QString tag = m_xml.name().toString();
        if (tag == QLatin1String("dict"))
            return readDict(depth);
        if (tag == QLatin1String("array"))
            return readArray(depth);
        if (tag == QLatin1String("true") || tag == QLatin1String("false")) {
            // Moves on to the end element of the boolean. Without this the enclosing array or
            // dictionary would take that end element for its own and stop early.
            m_xml.skipCurrentElement();
            return QVariant(tag == QLatin1String("true"));
        }
        // Raises a parser error if the element has child elements, so the remaining types hold
        // plain text only. An unknown element with children therefore fails here and not at the
        // last line.
        const QString text = m_xml.readElementText();
        if (m_xml.hasError()) {
            fail(m_xml.errorString());
            return std::nullopt;
        }
        if (tag == QLatin1String("string"))
            return QVariant(text);
        if (tag == QLatin1String("integer")) {
            bool ok = false;
            const qlonglong value = text.trimmed().toLongLong(&ok);
            if (!ok)
                return failValue(QStringLiteral("bad <integer> %1").arg(text));
            return QVariant(value);
        }
        if (tag == QLatin1String("real")) {
            bool ok = false;
            const double value = text.trimmed().toDouble(&ok);
            if (!ok)
                return failValue(QStringLiteral("bad <real> %1").arg(text));
            return QVariant(value);
        }
        if (tag == QLatin1String("date")) {
            const QDateTime value = QDateTime::fromString(text.trimmed(), Qt::ISODate);
            if (!value.isValid())
                return failValue(QStringLiteral("bad <date> %1").arg(text));
            return QVariant(value);
        }
        if (tag == QLatin1String("data")) {
            // Encoded data may be wrapped and indented over several lines. The whitespace has to
            // go first, because strict decoding rejects characters outside the Base64 alphabet.
            const auto decoded = QByteArray::fromBase64Encoding(text.simplified().remove(QLatin1Char(' ')).toLatin1(),
                                                                QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                return failValue(QStringLiteral("bad <data>"));
            return QVariant(*decoded);
        }
        return failValue(QStringLiteral("unknown element <%1>").arg(tag));
    }

    std::optional<QVariant> failValue(const QString& message)
    {
        fail(message);
        return std::nullopt;
    }

    std::optional<QVariant> readArray(int depth)
    {
        QVariantList list;
        while (nextStartOrEnd()) {
            if (m_xml.isEndElement())
                return QVariant(list);
            auto value = readValue(depth + 1);
            if (!value)
                return std::nullopt;
            list.append(*value);
        }
        return std::nullopt;
    }

    std::optional<QVariant> readDict(int depth)
    {
        QVariantMap map;
        while (nextStartOrEnd()) {
            if (m_xml.isEndElement())
                return QVariant(map);
            if (m_xml.name() != QLatin1String("key"))
                return failValue(QStringLiteral("<dict> entry without <key>"));
            // An error in the key text is not tested here: it puts the parser at its end, so the
            // next step fails and records the parser's message.
            const QString key = m_xml.readElementText();
            if (!nextStartOrEnd() || !m_xml.isStartElement())
                return failValue(QStringLiteral("<key> without value"));
            auto value = readValue(depth + 1);
            if (!value)
                return std::nullopt;
            // A repeated key replaces the earlier value, so the last one wins.
            map.insert(key, *value);
        }
        return std::nullopt;
    }
};

}  // namespace

std::optional<QVariant> parseXmlPropertyList(const QByteArray& xml, QString* error)
{
    return PlistReader(xml).read(error);
}

}  // namespace tavrix::input_relay
