/*
 * Turns named fields into a packet, passes it to the VAN library and splits the answer back into
 * named fields. One table of structures serves both directions: the builder checks each field
 * against it, the parser only the structure's name. Load a structure before setting fields or
 * parsing. Failures are returned as false or empty, with the text kept in the object's error
 * string.
 */
#include "payment/SmartroPacket.h"

#include "devices/VanLibraries.h"
#include "platform/CodePage.h"

#include <QHash>

#include <array>

#include <dlfcn.h>

namespace {

constexpr char kFs = '\x1c';
// The size of the answer buffer, also told to the library as its limit.
constexpr int kAnswerBytes = 4096;

const QHash<QString, QList<QString>>& Structures()
{
    static const QList<QString> credit{QStringLiteral("MESSAGE HEADER"), QStringLiteral("단말기번호"),
                                       QStringLiteral("POS ENTRY MODE"), QStringLiteral("TRACK DATA"),
                                       QStringLiteral("할부기간"), QStringLiteral("승인금액")};
    static const QList<QString> cash{QStringLiteral("단말기번호"), QStringLiteral("POS ENTRY MODE"),
                                     QStringLiteral("TRACK DATA"), QStringLiteral("사용구분"), QStringLiteral("승인금액")};
    static const QList<QString> earn{QStringLiteral("단말기번호"), QStringLiteral("POS ENTRY MODE"),
                                     QStringLiteral("TRACK DATA"), QStringLiteral("승인금액"),
                                     QStringLiteral("보너스구분"), QStringLiteral("사용구분")};
    static const QList<QString> use{QStringLiteral("단말기번호"), QStringLiteral("POS ENTRY MODE"),
                                    QStringLiteral("TRACK DATA"), QStringLiteral("승인금액"), QStringLiteral("보너스구분")};
    static const QList<QString> original{QStringLiteral("원거래승인번호"), QStringLiteral("원거래승인일자")};
    // The structures are put together from the shared lists. The card cancel drops the first entry
    // of credit, MESSAGE HEADER, and adds the two fields of the original; reordering credit would
    // make mid(1) drop the wrong one.
    static const QHash<QString, QList<QString>> structures{
        {QStringLiteral("신용승인"), credit},
        {QStringLiteral("신용승인_사인패드"),
         credit + QList<QString>{QStringLiteral("사인이미지데이터"), QStringLiteral("사인패드기기번호"),
                                 QStringLiteral("해쉬코드")}},
        {QStringLiteral("신용승인취소"), credit.mid(1) + original},
        {QStringLiteral("현금영수증승인"), cash},
        {QStringLiteral("현금영수증승인취소"), cash + QList<QString>{QStringLiteral("FILLER")}},
        {QStringLiteral("보너스조회"), {QStringLiteral("단말기번호"), QStringLiteral("POS ENTRY MODE"),
                                        QStringLiteral("TRACK DATA"), QStringLiteral("보너스구분")}},
        {QStringLiteral("보너스누적"), earn},
        {QStringLiteral("보너스누적취소"), earn + original},
        {QStringLiteral("보너스사용"), use},
        {QStringLiteral("보너스사용취소"), use + original},
        {QStringLiteral("수표조회"), {QStringLiteral("단말기번호"), QStringLiteral("POS ENTRY MODE"),
                                      QStringLiteral("수표구분"), QStringLiteral("수표정보"),
                                      QStringLiteral("수표발생일자"), QStringLiteral("권종코드"),
                                      QStringLiteral("수표금액")}},
    };
    return structures;
}

using TTransaction = int (*)(const char* serverType, const char* packet, int length, char* answer, int answerSize);

} // namespace

QList<QString> SmartroRequestFields(const QString& structure)
{
    // The hash gives an empty list for an unknown name.
    return Structures().value(structure);
}

bool TSmartroBuilder::LoadPacketStruct(const QString& structure)
{
    // Clearing first lets one builder be used again. After a failed load the structure name is
    // empty too, so SetFieldValue refuses every field.
    fields_.clear();
    if (!Structures().contains(structure)) {
        error_ = QStringLiteral("전문 구조 없음: ") + structure;
        structure_.clear();
        return false;
    }
    structure_ = structure;
    return true;
}

bool TSmartroBuilder::SetFieldValue(const QString& field, const QString& value)
{
    if (!Structures().value(structure_).contains(field)) {
        error_ = QStringLiteral("필드 없음: ") + field;
        return false;
    }
    // Appended, not replaced: the order of calls is the order in the packet, and a field set twice
    // is sent twice.
    fields_.append({field, CodePage::toCp949(value)});
    return true;
}

bool TSmartroBuilder::SetFieldValueLengthed(const QString& field, int lengthSize, const QString& value)
{
    const QByteArray bytes = CodePage::toCp949(value);
    // The length counts code page 949 bytes, not characters: "가" is two bytes and with four digits
    // becomes "0002" and the character. rightJustified does not shorten, so too long a count shows
    // up in the test below.
    const QByteArray length = QByteArray::number(bytes.size()).rightJustified(lengthSize, '0');
    if (length.size() > lengthSize) {
        error_ = QStringLiteral("길이 초과: ") + field;
        return false;
    }
    // Adds the field empty to have its name checked; the finished bytes then go straight into the
    // new entry, since they are already converted.
    if (!SetFieldValue(field, QString()))
        return false;
    fields_.last().second = length + bytes;
    return true;
}

QByteArray TSmartroBuilder::GetPacketString() const
{
    QByteArray packet = CodePage::toCp949(structure_);
    // Values were converted when set, so only the names are converted here. A field comes out as
    // FS, name, "=", value, and the packet has no closing FS.
    for (const auto& [name, value] : fields_)
        packet += kFs + CodePage::toCp949(name) + '=' + value;
    return packet;
}

bool TSmartroParser::LoadPacketStruct(const QString& structure)
{
    fields_.clear();
    // Stored even when unknown; the caller has to stop on false.
    structure_ = structure;
    if (Structures().contains(structure))
        return true;
    error_ = QStringLiteral("전문 구조 없음: ") + structure;
    return false;
}

bool TSmartroParser::PacketStringParser(const QByteArray& packet)
{
    fields_.clear();
    const QList<QByteArray> parts = packet.split(kFs);
    // An answer under another structure's name is refused before its fields are read.
    if (parts.isEmpty() || CodePage::fromCp949(parts.first()) != structure_) {
        error_ = QStringLiteral("응답 전문 구조 오류");
        return false;
    }
    for (qsizetype i = 1; i < parts.size(); ++i) {
        // The first "=" ends the name, so a value may contain more of them. A part without "=" or
        // with an empty name, such as one left by a trailing FS, fails the whole packet.
        const qsizetype eq = parts[i].indexOf('=');
        if (eq <= 0) {
            error_ = QStringLiteral("응답 전문 필드 오류");
            return false;
        }
        fields_.append({CodePage::fromCp949(parts[i].left(eq)), CodePage::fromCp949(parts[i].mid(eq + 1))});
    }
    return true;
}

QString TSmartroParser::GetFieldValue(const QString& field) const
{
    // If a name occurs twice, the first one counts.
    for (const auto& [name, value] : fields_)
        if (name == field)
            return value;
    return {};
}

QByteArray TVANComm::OnTransaction(const QString& serverType, const QByteArray& packet)
{
    const auto entry = gHandleVAN ? reinterpret_cast<TTransaction>(dlsym(gHandleVAN, "SMT_OnTransaction")) : nullptr;
    if (!entry) {
        error_ = QStringLiteral("VAN 통신 모듈 없음");
        return {};
    }
    std::array<char, kAnswerBytes> answer{};
    const int n = entry(serverType.toLatin1().constData(), packet.constData(), int(packet.size()), answer.data(),
                        kAnswerBytes);
    // Zero is treated like a negative result: no answer, with the number put in the error text.
    if (n <= 0) {
        error_ = QStringLiteral("VAN 서버 응답 없음(%1)").arg(n);
        return {};
    }
    // Cut to the buffer, so a reported 5000 gives 4096 bytes instead of reading past its end.
    // Taken by length, so zero bytes inside the answer are kept.
    return QByteArray(answer.data(), std::min(n, kAnswerBytes));
}

QString SmartroLoggedPacket(const QByteArray& packet, QString (*mask)(const QString&))
{
    QStringList out;
    for (const QByteArray& part : packet.split(kFs)) {
        const QString text = CodePage::fromCp949(part);
        // Matched by the start of the part, so the "=" belongs to the test and a longer field name
        // is not caught.
        if (text.startsWith(QStringLiteral("사인이미지데이터=")))
            continue;
        // "TRACK DATA=" has 11 characters, so mid(11) is the bare value.
        if (text.startsWith(QStringLiteral("TRACK DATA=")))
            out << QStringLiteral("TRACK DATA=") + mask(text.mid(11));
        else
            out << text;
    }
    // Joined with "|" because FS is a control character and would not show in the log.
    return out.join(u'|');
}
