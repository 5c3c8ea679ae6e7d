#pragma once
// A plain ini text in the form the Windows private-profile functions and
// Python's configparser both read: "[SECTION]" lines and "key=value" lines,
// UTF-8 with LF line ends, no quoting or escapes of any kind.
//
// Reading: a UTF-8 byte-order mark and CR before LF are dropped; section names,
// keys and values are trimmed of blanks; sections and keys match without regard
// to case; of two equal keys in a section the first counts. Every line that is
// no "key=value" of a section (comments, blank lines, text before the first
// section, lines without "=") is kept as it stands, as are the keys that are
// not written, so a document that is loaded, changed and saved keeps all that
// it did not change.
//
// Writing a key replaces the line of its first occurrence, or adds a line after
// the last entry of its section; a missing section is added at the end.
#include <QString>

#include <optional>
#include <vector>

class TIniDocument {
public:
    static TIniDocument FromText(const QString& text);
    // Every line followed by LF; the empty document gives the empty text.
    QString ToText() const;

    // The value of the key, or nothing when the section or the key is missing.
    std::optional<QString> Value(const QString& section, const QString& key) const;
    // Throws std::invalid_argument (naming section and key, never the value)
    // when a name is empty, has blanks at either end, or holds what would end
    // or change its line: a line break or NUL anywhere, "]" in a section name,
    // "=" in a key, or a key that starts with "[", ";" or "#"; and when the
    // value holds a line break or NUL.
    void SetValue(const QString& section, const QString& key, const QString& value);

    // Section names in the order of the text, each once, as first spelt.
    std::vector<QString> Sections() const;

    // Reads the file; a file that does not exist gives the empty document.
    // Throws std::runtime_error when it exists but can't be read.
    static TIniDocument Load(const QString& path);
    // Replaces the file as a whole (a crash leaves the old file or the new
    // one, never half of one), readable and writable by its owner only, as it
    // may hold secrets. Throws std::runtime_error when it can't be written.
    void Save(const QString& path) const;

private:
    struct TLine {
        QString text;      // the line as it stands in the file
        QString section;   // the section the line belongs to (trimmed name)
        QString key;       // empty unless the line is a key's entry
        QString value;
        bool header = false;
    };
    std::vector<TLine> lines_;
};
