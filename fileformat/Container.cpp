/*
 * Reads and writes the .rdt container: a five-character version tag, a 4-byte little-endian
 * payload length, the payload, then the tag again. GetFileDataKind checks, in order, the file
 * length, whether the tag is numeric, the length field, the trailing tag, the model head and
 * finally the version. The first test that fails decides the kind or the refusal. The payload span
 * points into the caller's QByteArray, so it is valid only while that array lives.
 */
#include "fileformat/Container.h"
#include "fileformat/ByteStream.h"
#include "model/FixedText.h"
#include <QtEndian>

namespace velmo::rdt {

FileResult FailWithKey(int key, const QString& detail)
{
    FileResult r;
    r.messageKey = key;
    r.detail = detail;
    return r;
}

FileResult FailWithText(const QString& text, const QString& detail)
{
    FileResult r;
    r.text = text;
    r.detail = detail;
    return r;
}

// The message says it all: no detail (a reader's words would not be in the user's language).
FileResult FailOutOfMemory() { return FailWithKey(TextOutOfMemory, QString()); }

FileResult FailParse(const QString& text, const std::string& error)
{
    // An out-of-memory error is recognised by its exact text and shown as the language message
    // without detail. Any other reader error becomes the detail under the literal text.
    if (error == OutOfMemoryError) return FailOutOfMemory();
    return FailWithText(text, QString::fromStdString(error));
}

QString TrimmedLatin1(const QByteArray& b)
{
    return RTrimNull(QString::fromLatin1(b));
}

namespace {
constexpr auto fail = FailWithKey;
constexpr auto failText = FailWithText;
constexpr auto trimmedLatin1 = TrimmedLatin1;
} // namespace

int IsOldFileData(const QByteArray& v)
{
    return VersionNumber(v) < 0 ? 1 : 0;
}

int IsFileData_Model(const QByteArray& model, const QByteArray& dataVersion)
{
    if (trimmedLatin1(model) != QLatin1String("VELMO")) return 1;
    const QString dv = trimmedLatin1(dataVersion);
    if (dv != QLatin1String("V100") && dv != QLatin1String("V110")) return 2;
    return 0;
}

int IsFileData_Ver(const QByteArray& v)
{
    const int n = VersionNumber(v);
    if (n < 0) return 1;
    // Only five-character tags pass, so "V01036" is refused although its number is 1036.
    if (v.size() == 5 && ((n >= 1000 && n <= 1038) || n == 1040)) return 0;
    return 3;
}

QString VersionRefusalText(const QByteArray& v)
{
    return QStringLiteral("IsFileData_Ver_Error!\r\nSoft FileVersion:") + QString::fromLatin1(CurrentFileVersion)
        + QStringLiteral("\r\nOpen FileVersion:") + QString::fromLatin1(v);
}

ContainerInfo GetFileDataKind(const QByteArray& file)
{
    ContainerInfo c;
    if (file.size() < 5) {
        c.refusal = fail(TextFileError, QStringLiteral("file shorter than its version tag"));
        return c;
    }
    // A tag that is not "V" followed by digits marks an older record dump, which has no length
    // field, so it is classed before any length check.
    c.fileVersion = file.left(5);
    if (IsOldFileData(c.fileVersion)) {
        c.kind = FileKind::OldDump;
        return c;
    }
    if (file.size() < 9) {
        c.refusal = fail(TextFileError, QStringLiteral("file ends inside its length field"));
        return c;
    }
    const auto n = static_cast<std::int32_t>(qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(file.constData() + 5)));
    // The payload holds at least its head (model 8, band 2, version 4), and the trailer
    // must follow it inside the file.
    if (n < 14 || static_cast<qint64>(n) + 14 > file.size()) {
        c.refusal = fail(TextFileError, QStringLiteral("payload length %1 does not fit a file of %2 bytes")
                                            .arg(n)
                                            .arg(file.size()));
        return c;
    }
    // Example: n = 16 in a 30-byte file puts the payload at bytes 9-24 and the trailing tag at
    // 25-29, which must equal the first five bytes.
    if (file.mid(9 + n, 5) != c.fileVersion) {
        c.refusal = fail(TextFileError, QStringLiteral("the version at the end differs from the one at the start"));
        return c;
    }
    c.payload = std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(file.constData()) + 9,
                                              static_cast<std::size_t>(n));
    c.headModel = file.mid(9, 8);
    // Bytes 17-18, the band, are skipped because the head version follows the 8-byte model at
    // bytes 9-16.
    c.headVersion = file.mid(19, 4);
    c.version = VersionNumber(c.fileVersion);
    // The model is tested before the version, so another model's file comes back as OtherModel
    // whatever its version number.
    if (IsFileData_Model(c.headModel, c.headVersion) != 0) {
        c.kind = FileKind::OtherModel;
        return c;
    }
    if (IsFileData_Ver(c.fileVersion) != 0) {
        c.refusal = failText(VersionRefusalText(c.fileVersion), QString());
        return c;
    }
    c.kind = FileKind::Own;
    return c;
}

QByteArray BuildContainer(std::span<const std::uint8_t> payload, const QByteArray& fileVersion)
{
    QByteArray out;
    out.reserve(static_cast<qsizetype>(payload.size()) + 14);
    out.append(fileVersion);
    const auto n = static_cast<quint32>(payload.size());
    char len[4];
    qToLittleEndian<quint32>(n, len);
    out.append(len, 4);
    out.append(reinterpret_cast<const char*>(payload.data()), static_cast<qsizetype>(payload.size()));
    // Both tags are fileVersion as given, and GetFileDataKind reads exactly five bytes at each
    // end.
    out.append(fileVersion);
    return out;
}

} // namespace velmo::rdt
