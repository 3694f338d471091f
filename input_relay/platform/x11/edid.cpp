#include "input_relay/platform/x11/edid.h"

namespace tavrix::platform {
namespace {

constexpr int kBlockSize = 128;
constexpr int kDescriptorOffsets[] = {54, 72, 90, 108};
constexpr int kDescriptorSize = 18;
constexpr uint8_t kMonitorNameTag = 0xFC;

uint8_t byteAt(const QByteArray& data, int index)
{
    return static_cast<uint8_t>(data[index]);
}

QString manufacturerLetters(uint32_t id)
{
    QString letters;
    for (int shift : {10, 5, 0}) {
        const uint32_t code = (id >> shift) & 0x1F;
        letters += (code >= 1 && code <= 26) ? QChar(char16_t(u'A' + code - 1)) : QChar(u'?');
    }
    return letters;
}

// Descriptor text: up to 13 bytes, ended by a line feed, padded with spaces.
QString descriptorText(const QByteArray& edid, int offset)
{
    QByteArray text;
    for (int i = offset + 5; i < offset + kDescriptorSize; ++i) {
        const uint8_t c = byteAt(edid, i);
        if (c == 0x0A || c == 0x00)
            break;
        text.append(static_cast<char>(c));
    }
    return QString::fromLatin1(text).trimmed();
}

}  // namespace

std::optional<EdidInfo> parseEdid(const QByteArray& edid, QString* error)
{
    const auto fail = [error](const QString& message) -> std::optional<EdidInfo> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    if (edid.size() < kBlockSize)
        return fail(QStringLiteral("EDID too short: %1 bytes").arg(edid.size()));
    static const uint8_t kHeader[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    for (int i = 0; i < 8; ++i)
        if (byteAt(edid, i) != kHeader[i])
            return fail(QStringLiteral("EDID header missing"));
    uint8_t sum = 0;
    for (int i = 0; i < kBlockSize; ++i)
        sum = static_cast<uint8_t>(sum + byteAt(edid, i));
    if (sum != 0)
        return fail(QStringLiteral("EDID checksum mismatch"));

    EdidInfo info;
    info.vendorNumber = (uint32_t(byteAt(edid, 8)) << 8) | byteAt(edid, 9);
    info.productNumber = uint32_t(byteAt(edid, 10)) | (uint32_t(byteAt(edid, 11)) << 8);
    info.serialNumber = uint32_t(byteAt(edid, 12)) | (uint32_t(byteAt(edid, 13)) << 8)
        | (uint32_t(byteAt(edid, 14)) << 16) | (uint32_t(byteAt(edid, 15)) << 24);
    info.manufacturer = manufacturerLetters(info.vendorNumber);
    for (int offset : kDescriptorOffsets) {
        // Display descriptors start with a zero pixel clock; byte 3 is the tag.
        if (byteAt(edid, offset) == 0 && byteAt(edid, offset + 1) == 0 && byteAt(edid, offset + 3) == kMonitorNameTag) {
            info.monitorName = descriptorText(edid, offset);
            break;
        }
    }
    return info;
}

}  // namespace tavrix::platform
