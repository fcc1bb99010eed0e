#pragma once

// The text of an ini file as Qt's settings class reads it, for checking a file before that
// class sees it.
//
// The settings class decodes a value in its variant notation ("@Variant(...)", and
// "@DateTime(...)") by reading a data stream that trusts every count and size in it: a short
// line that claims a list of two thousand million elements makes it allocate that list (and
// throw std::bad_alloc), deep nesting exhausts the stack, and an image is decoded at any size.
// It parses every key of a section as soon as one key of it is read, so a foreign key can do
// this too. So the store never hands a file to the settings class as it is: it parses the
// text here (as the settings class would), checks every variant with bounded reads, and gives
// the settings class a copy composed from the entries it keeps.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace IniText {

// One key and its value, unescaped as the settings class unescapes them.
struct Entry
{
    // The whole key: the section ("[name]") and "/" ahead of the key, nothing ahead of keys of
    // "[General]" and of keys before the first section.
    QString key;
    // The value: one text, or the texts of a comma-separated list.
    QStringList elements;
    bool isList = false;
};

// Every key of the text in file order, split into lines, sections, keys and values as the
// settings class does (quotes, escapes, comments, a leading UTF-8 byte-order mark).
QVector<Entry> parse(const QByteArray& text);

// Ini text (one "[General]" section) that the settings class reads as exactly these entries.
// A later entry of the same key wins, as it does in a file.
QByteArray compose(const QVector<Entry>& entries);

// What a value text in variant notation holds, read from its data stream with every count
// and size checked against the bytes that are really there.
struct Payload
{
    bool isPayload = false; // the text is in variant notation (the settings class decodes it)
    bool valid = false;     // bounded, complete, of a type read here, nested at most a few levels
    int type = 0;           // QMetaType id of the outermost value
    bool flat = true;       // no list inside: a plain value, or a list of plain values
    QString problem;        // why it is not valid
};
Payload inspect(const QString& element);

// Bools, numbers, characters, texts and byte arrays: the values that convert to a setting.
bool isPlainType(int type);

} // namespace IniText
