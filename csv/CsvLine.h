#pragma once
// The line form of every CSV list file: cells in double quotes joined by ",", CR LF after
// every line, text in the ANSI code page. Writing, splitting a line into cells, reading
// the lines of a file, and the comma-separated field reader of the list-of-files and the
// downloaded contact lists.
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <vector>

class QIODevice;

namespace velmo::csv {

// ---------------------------------------------------------------- writing

// Appends one cell to a line being built: "," before every cell but the first, the text
// in double quotes, a double quote inside it doubled so that it reads back unchanged.
inline void AppendCsvCell(QString& line, bool first, QStringView cell)
{
    if (!first) line += QLatin1Char(',');
    line += QLatin1Char('"');
    if (cell.contains(QLatin1Char('"'))) {
        for (QChar c : cell) {
            if (c == QLatin1Char('"')) line += QLatin1Char('"');
            line += c;
        }
    } else {
        line += cell;
    }
    line += QLatin1Char('"');
}
QString JoinCsvLine(const std::vector<QString>& cells);

// Writes lines (each followed by CR LF) in the ANSI code page, converting many lines at a
// time. False once a write failed; the device's errorString() tells why.
class CsvTextWriter {
public:
    CsvTextWriter(QIODevice& out, int codePage);
    bool writeLine(QStringView line);
    bool flush();

private:
    QIODevice& out_;
    int codePage_;
    QString pending_;
    bool ok_ = true;
};

// ---------------------------------------------------------------- splitting

inline constexpr int MaxCsvCells = 300;
// A DMR ID list line longer than this is the fixed 7-field layout, not a CSV line.
inline constexpr int SevenFieldLineLength = 10000;

struct CsvSplit {
    std::vector<QString> cells;   // at most MaxCsvCells
    bool sevenField = false;      // an over-long DMR ID list line: no cells
    bool overflow = false;        // more than MaxCsvCells cells: the rest was dropped
};

// Splits one record (without its line end) of list `list` into cells. Quotes are counted
// per cell: the opening quote and every quote that closes a quoted stretch vanish, a quote
// right after a closing one (a doubled quote) stays once; commas inside quotes belong to
// the cell. Only the last cell is right-trimmed and cut at its first NUL.
CsvSplit SplitCsvLine(QStringView line, int list);
// The message of a line of more than MaxCsvCells cells.
QString CsvOverflowMessage(const QString& line);

// ---------------------------------------------------------------- reading

// Buffered bytes of a device, one at a time.
class ByteCursor {
public:
    explicit ByteCursor(QIODevice& in) : in_(in) {}
    int get();    // next byte, -1 at the end
    int peek();   // the byte get() would return
private:
    bool fill();
    QIODevice& in_;
    QByteArray buf_;
    qsizetype pos_ = 0;
    bool eof_ = false;
};

// Reads the records of a CSV file. A record ends at CR or CR LF; a line feed alone stays
// part of it. While a quoted cell is open (a cell that begins with a quote, until a quote
// that is not doubled), line ends belong to the cell, so multi-line texts come back whole.
// A quote inside an unquoted cell, or a lone quote inside a quoted one that is not at the
// cell's end, opens nothing: files of older writers that left such quotes undoubled still
// split into their lines.
class CsvLineReader {
public:
    CsvLineReader(QIODevice& in, int codePage);
    enum Status { Line, End, UnclosedQuote };
    // Line: `line` holds the next record (possibly empty). UnclosedQuote: the file ended
    // inside a quoted cell that began on line lineNumber(); `line` holds the rest.
    Status next(QString& line);
    // The 1-based physical line on which the last record began.
    long lineNumber() const { return recordLine_; }

private:
    ByteCursor in_;
    int codePage_;
    long line_ = 1;
    long recordLine_ = 0;
};

// Reads comma-separated fields across line ends: a field ends at ",", CR or CR LF (a line
// feed alone stays in it); a field that begins with a quote runs to the next quote,
// commas and line ends included. Blanks before a field and text between a closing quote
// and the separator are dropped, blanks after an unquoted field too.
class CsvFieldReader {
public:
    CsvFieldReader(QIODevice& in, int codePage);
    // False when the file has ended (reading past the end is the caller's failure).
    bool next(QString& field);

private:
    ByteCursor in_;
    int codePage_;
};

} // namespace velmo::csv
