#include "core/IniText.h"

#include <QDataStream>
#include <QMap>
#include <QMetaType>

namespace IniText {

namespace {

// ---- lines, sections and keys ------------------------------------------------------------

bool isSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
}

bool isSpecial(char ch)
{
    return ch == '\n' || ch == '\r' || ch == '"' || ch == ';' || ch == '=' || ch == '\\';
}

// One logical line from pos on: lines inside quotes and lines ended by a backslash continue,
// a ";" at the start of a line makes a comment line, a ";" later outside quotes ends the
// line. equalsPos is the first "=" outside quotes, -1 when there is none.
struct Line
{
    int start = 0;
    int len = 0;
    int equalsPos = -1;
};

bool readLine(const QByteArray& data, int& pos, Line& line)
{
    const int dataLen = data.size();
    bool inQuotes = false;
    line.equalsPos = -1;
    int lineStart = pos;
    while (lineStart < dataLen && isSpace(data.at(lineStart)))
        ++lineStart;
    int i = lineStart;
    while (i < dataLen) {
        char ch = data.at(i);
        while (!isSpecial(ch)) {
            if (++i == dataLen)
                goto done;
            ch = data.at(i);
        }
        ++i;
        if (ch == '=') {
            if (!inQuotes && line.equalsPos == -1)
                line.equalsPos = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (i == lineStart + 1) {
                ++lineStart;
            } else if (!inQuotes) {
                --i;
                goto done;
            }
        } else if (ch == '\\') {
            if (i < dataLen) {
                const char escaped = data.at(i++);
                if (i < dataLen) {
                    const char next = data.at(i);
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
                        ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else if (i == lineStart + 1) { // ';' opening a comment line
            while (i < dataLen && data.at(i) != '\n' && data.at(i) != '\r')
                ++i;
            while (i < dataLen && isSpace(data.at(i)))
                ++i;
            lineStart = i;
        } else if (!inQuotes) { // ';' opening a comment after the value
            --i;
            goto done;
        }
    }
done:
    pos = i;
    line.start = lineStart;
    line.len = i - lineStart;
    return line.len > 0;
}

int hexValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// A key: "\" stands for "/", "%XX" and "%UXXXX" for the character of that code.
QString unescapeKey(const QByteArray& key, int from, int to)
{
    QString result;
    int i = from;
    while (i < to) {
        const char ch = key.at(i);
        if (ch == '\\') {
            result += QLatin1Char('/');
            ++i;
            continue;
        }
        if (ch != '%' || i == to - 1) {
            result += QLatin1Char(ch);
            ++i;
            continue;
        }
        int firstDigit = i + 1;
        int digits = 2;
        if (key.at(i + 1) == 'U') {
            ++firstDigit;
            digits = 4;
        }
        bool ok = firstDigit + digits <= to;
        const int code = ok ? key.mid(firstDigit, digits).toInt(&ok, 16) : 0;
        if (!ok) {
            result += QLatin1Char('%');
            ++i;
            continue;
        }
        result += QChar(ushort(code & 0xffff));
        i = firstDigit + digits;
    }
    return result;
}

// ---- values --------------------------------------------------------------------------------

void chopTrailingSpaces(QString& s, int limit)
{
    int n = s.size() - 1;
    while (n >= limit && (s.at(n) == QLatin1Char(' ') || s.at(n) == QLatin1Char('\t')))
        s.truncate(n--);
}

char simpleEscape(char ch)
{
    switch (ch) {
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    case '"':
    case '?':
    case '\'':
    case '\\':
        return ch;
    default:
        return 0;
    }
}

// The value of a line (from the byte after "=" to the line's end): quotes group, "," outside
// quotes splits a list, backslash escapes (simple, hexadecimal, octal, line end) give their
// character, blanks around unquoted texts go. Bytes are Latin-1, or UTF-8 after a byte-order
// mark.
class ValueReader
{
public:
    ValueReader(const QByteArray& data, int from, int to, bool utf8) : d(data), i(from), to(to), utf8(utf8) {}

    void read(Entry& entry)
    {
        skipSpaces();
        int chopLimit = text.size();
        bool chop = true;
        while (i < to) {
            const char ch = d.at(i);
            if (ch == '\\') {
                ++i;
                if (i >= to) { // a backslash that ends the value keeps the blanks before it
                    chop = false;
                    break;
                }
                escape();
                chopLimit = text.size();
            } else if (ch == '"') {
                ++i;
                quoted = true;
                inQuotes = !inQuotes;
                if (!inQuotes) {
                    skipSpaces();
                    chopLimit = text.size();
                }
            } else if (ch == ',' && !inQuotes) {
                if (!quoted)
                    chopTrailingSpaces(text, chopLimit);
                entry.isList = true;
                entry.elements << text;
                text.clear();
                quoted = false;
                ++i;
                skipSpaces();
                chopLimit = 0;
            } else {
                literal();
            }
        }
        if (chop && !quoted)
            chopTrailingSpaces(text, chopLimit);
        if (entry.isList)
            entry.elements << text;
        else
            entry.elements = QStringList{text};
    }

private:
    void skipSpaces()
    {
        while (i < to && (d.at(i) == ' ' || d.at(i) == '\t'))
            ++i;
    }

    void literal()
    {
        int j = i + 1;
        while (j < to && d.at(j) != '\\' && d.at(j) != '"' && d.at(j) != ',')
            ++j;
        text += utf8 ? QString::fromUtf8(d.constData() + i, j - i) : QString::fromLatin1(d.constData() + i, j - i);
        i = j;
    }

    // A character code of the digits from i on; the character is its lowest 16 bits.
    void number(int base)
    {
        quint32 v = 0;
        while (i < to) {
            const int digit = hexValue(d.at(i));
            if (digit < 0 || digit >= base)
                break;
            v = v * quint32(base) + quint32(digit);
            ++i;
        }
        text += QChar(ushort(v & 0xffff));
    }

    void escape()
    {
        const char ch = d.at(i++);
        if (const char simple = simpleEscape(ch)) {
            text += QLatin1Char(simple);
        } else if (ch == 'x') {
            if (i < to && hexValue(d.at(i)) >= 0)
                number(16);
        } else if (ch >= '0' && ch <= '7') {
            --i;
            number(8);
        } else if ((ch == '\n' || ch == '\r') && i < to) {
            const char next = d.at(i);
            if ((next == '\n' || next == '\r') && next != ch)
                ++i;
        }
        // any other escaped character is dropped
    }

    const QByteArray& d;
    int i;
    const int to;
    const bool utf8;
    QString text;
    bool inQuotes = false;
    bool quoted = false;
};

// The key prefix of a section header line: "" for "[General]", else the unescaped name + "/".
QString sectionPrefix(const QByteArray& data, const Line& line)
{
    // the bracket is looked for in the line only (a file of unclosed headers stays linear)
    const int end = line.start + line.len;
    int close = line.start + 1;
    while (close < end && data.at(close) != ']')
        ++close;
    QByteArray name = data.mid(line.start + 1, close - line.start - 1);
    name = name.trimmed();
    if (qstricmp(name.constData(), "general") == 0)
        return QString();
    if (qstricmp(name.constData(), "%general") == 0)
        return QString::fromLatin1(name.mid(1)) + QLatin1Char('/');
    return unescapeKey(name, 0, name.size()) + QLatin1Char('/');
}

// ---- composing -----------------------------------------------------------------------------

QByteArray hexText(uint code)
{
    return QByteArray::number(code, 16);
}

// A key in a form that unescapes to it: letters, digits, "_", "-" and "." as they are,
// everything else as "%XX" or "%UXXXX" (so no "\", "=", ";", "[" or blank can confuse it).
QByteArray escapeKey(const QString& key)
{
    QByteArray out;
    for (const QChar c : key) {
        const ushort ch = c.unicode();
        if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
            ch == '-' || ch == '.') {
            out += char(ch);
        } else if (ch <= 0xff) {
            out += '%' + hexText(ch).rightJustified(2, '0');
        } else {
            out += "%U" + hexText(ch).rightJustified(4, '0');
        }
    }
    return out;
}

// A text in quotes, with quotes, backslashes, control and non-ASCII characters escaped; a
// hexadecimal digit right after a hexadecimal escape is escaped too, so that it does not
// extend the escape.
QByteArray escapeText(const QString& s)
{
    QByteArray out("\"");
    bool afterHex = false;
    for (const QChar c : s) {
        const ushort ch = c.unicode();
        const bool hexDigit = ch < 0x80 && hexValue(char(ch)) >= 0;
        if (ch < 0x20 || ch >= 0x7f || (afterHex && hexDigit)) {
            out += "\\x" + hexText(ch);
            afterHex = true;
            continue;
        }
        afterHex = false;
        if (ch == '"' || ch == '\\')
            out += '\\';
        out += char(ch);
    }
    out += '"';
    return out;
}

// ---- variant notation ----------------------------------------------------------------------

constexpr int kMaxDepth = 8;

// Reads the data stream of a variant with bounds: every size is checked against the bytes
// left before anything is skipped, and lists are walked element by element.
class StreamCheck
{
public:
    StreamCheck(const QByteArray& bytes, int version) : b(bytes), version(version) {}

    bool variant(int depth, Payload& p)
    {
        quint32 type = 0;
        if (!u32(type))
            return fail(p, QStringLiteral("no type"));
        // Streams of Qt 4 number some types differently; the reader maps them as Qt does.
        if (version < QDataStream::Qt_5_0) {
            if (type == 127)
                type = QMetaType::User;
            else if (type >= 128)
                type -= 97;
        }
        if (version >= QDataStream::Qt_4_2 && !skip(1))
            return fail(p, QStringLiteral("no null flag"));
        p.type = int(type);
        return value(int(type), depth, p);
    }

    bool fail(Payload& p, const QString& why)
    {
        p.problem = why;
        return false;
    }

private:
    bool skip(quint32 n)
    {
        if (quint32(b.size() - pos) < n)
            return false;
        pos += int(n);
        return true;
    }

    bool u32(quint32& v)
    {
        if (b.size() - pos < 4)
            return false;
        const auto* u = reinterpret_cast<const uchar*>(b.constData() + pos);
        v = (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
        pos += 4;
        return true;
    }

    // A text or byte array: a byte count (all ones for a null one), then the bytes.
    bool sized(bool text, Payload& p)
    {
        quint32 n = 0;
        if (!u32(n))
            return fail(p, QStringLiteral("no size"));
        if (n == 0xffffffffu)
            return true;
        if (text && (n & 1))
            return fail(p, QStringLiteral("odd text size %1").arg(n));
        if (!skip(n))
            return fail(p, QStringLiteral("size %1 past the end").arg(n));
        return true;
    }

    // An element count that the bytes left can hold, each element taking at least minBytes.
    bool count(quint32 minBytes, quint32& n, Payload& p)
    {
        if (!u32(n))
            return fail(p, QStringLiteral("no count"));
        if (quint64(n) * minBytes > quint64(b.size() - pos))
            return fail(p, QStringLiteral("count %1 past the end").arg(n));
        return true;
    }

    bool list(int type, int depth, Payload& p)
    {
        if (depth + 1 > kMaxDepth)
            return fail(p, QStringLiteral("nested too deep"));
        const bool keyed = type != QMetaType::QVariantList;
        quint32 n = 0;
        if (!count(keyed ? 8 : 4, n, p))
            return false;
        for (quint32 k = 0; k < n; ++k) {
            if (keyed && !sized(true, p))
                return false;
            Payload element;
            if (!variant(depth + 1, element))
                return fail(p, element.problem);
            if (keyed || !(isPlainType(element.type) || element.type == QMetaType::UnknownType))
                p.flat = false;
            p.flat = p.flat && element.flat;
        }
        return true;
    }

    bool value(int type, int depth, Payload& p)
    {
        switch (type) {
        case QMetaType::UnknownType:
            // Qt 4 streams follow an invalid value with an empty text
            return version >= QDataStream::Qt_5_0 || sized(true, p);
        case QMetaType::Bool:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return skip(1) || fail(p, QStringLiteral("short value"));
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::QChar:
            return skip(2) || fail(p, QStringLiteral("short value"));
        case QMetaType::Int:
        case QMetaType::UInt:
            return skip(4) || fail(p, QStringLiteral("short value"));
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Long:
        case QMetaType::ULong:
            return skip(8) || fail(p, QStringLiteral("short value"));
        case QMetaType::Float:
            return skip(version >= QDataStream::Qt_4_6 ? 8 : 4) || fail(p, QStringLiteral("short value"));
        case QMetaType::QString:
        case QMetaType::QByteArray:
            return sized(type == QMetaType::QString, p);
        case QMetaType::QStringList: {
            quint32 n = 0;
            if (!count(4, n, p))
                return false;
            for (quint32 k = 0; k < n; ++k)
                if (!sized(true, p))
                    return false;
            return true;
        }
        case QMetaType::QVariantList:
        case QMetaType::QVariantMap:
        case QMetaType::QVariantHash:
            return list(type, depth, p);
        default:
            return fail(p, QStringLiteral("type %1 not accepted").arg(type));
        }
    }

    const QByteArray& b;
    const int version;
    int pos = 0;
};

} // namespace

QVector<Entry> parse(const QByteArray& text)
{
    QVector<Entry> entries;
    int pos = 0;
    const bool utf8 = text.startsWith("\xEF\xBB\xBF");
    if (utf8)
        pos = 3;
    QString section;
    Line line;
    while (readLine(text, pos, line)) {
        const char first = text.at(line.start);
        if (first == '[') {
            section = sectionPrefix(text, line);
            continue;
        }
        if (line.equalsPos == -1)
            continue;
        int keyEnd = line.equalsPos;
        while (keyEnd > line.start && (text.at(keyEnd - 1) == ' ' || text.at(keyEnd - 1) == '\t'))
            --keyEnd;
        Entry e;
        e.key = section + unescapeKey(text, line.start, keyEnd);
        ValueReader(text, line.equalsPos + 1, line.start + line.len, utf8).read(e);
        entries << e;
    }
    return entries;
}

QByteArray compose(const QVector<Entry>& entries)
{
    // the last entry of a key wins; keys keep the place of their first entry
    QMap<QString, int> last;
    for (int k = 0; k < entries.size(); ++k)
        last.insert(entries.at(k).key, k);
    QByteArray out("[General]\n");
    QMap<QString, bool> written;
    for (const Entry& first : entries) {
        if (first.key.isEmpty() || written.contains(first.key))
            continue;
        written.insert(first.key, true);
        const Entry& e = entries.at(last.value(first.key));
        out += escapeKey(e.key) + '=';
        for (int k = 0; k < e.elements.size(); ++k) {
            if (k > 0)
                out += ", ";
            out += escapeText(e.elements.at(k));
        }
        out += '\n';
    }
    return out;
}

bool isPlainType(int type)
{
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::QChar:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return true;
    default:
        return false;
    }
}

Payload inspect(const QString& element)
{
    Payload p;
    if (!element.startsWith(QLatin1Char('@')) || !element.endsWith(QLatin1Char(')')))
        return p;
    int offset = 0;
    int version = 0;
    if (element.startsWith(QLatin1String("@Variant("))) {
        offset = 9;
        version = QDataStream::Qt_4_0;
    } else if (element.startsWith(QLatin1String("@DateTime("))) {
        offset = 10;
        version = QDataStream::Qt_5_6;
    } else {
        return p;
    }
    p.isPayload = true;
    // the settings class reads the characters after the opening bracket, the closing one
    // included, as Latin-1 bytes
    const QByteArray bytes = element.mid(offset).toLatin1();
    StreamCheck check(bytes, version);
    p.valid = check.variant(0, p);
    return p;
}

} // namespace IniText
