#pragma once
// Our SMARTRO component in the place of the network's packet builder,
// communication and parser: a request names a packet structure and sets
// named fields, the answer is read by field name. On the wire a packet is
// the structure's name followed by each field as FS, name, "=", value (code
// page 949); a lengthed value carries its byte length in the given number of
// digits first. The transport is the entry "SMT_OnTransaction" of the loaded
// "SMTPM.dll":
//   int SMT_OnTransaction(const char* serverType, const char* packet, int length,
//                         char* answer, int answerSize);   // answer length, or < 0
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The fields a structure takes in a request, in the order they are set;
// empty for an unknown structure.
QList<QString> SmartroRequestFields(const QString& structure);

class TSmartroBuilder {
public:
    bool LoadPacketStruct(const QString& structure);
    bool SetFieldValue(const QString& field, const QString& value);
    bool SetFieldValueLengthed(const QString& field, int lengthSize, const QString& value);
    QByteArray GetPacketString() const;
    QString GetLastErrorString() const { return error_; }

private:
    QString structure_;
    QList<QPair<QString, QByteArray>> fields_;
    QString error_;
};

class TSmartroParser {
public:
    bool LoadPacketStruct(const QString& structure);
    bool PacketStringParser(const QByteArray& packet);
    // The field's text; empty when the answer has none.
    QString GetFieldValue(const QString& field) const;
    QString GetLastErrorString() const { return error_; }

private:
    QString structure_;
    QList<QPair<QString, QString>> fields_;
    QString error_;
};

class TVANComm {
public:
    // Sends the packet to the server of the type ("REAL") and answers the
    // answer packet; empty with the reason in GetLastErrorString on failure.
    QByteArray OnTransaction(const QString& serverType, const QByteArray& packet);
    QString GetLastErrorString() const { return error_; }

private:
    QString error_;
};

// A packet as it may be logged: the track data masked by mask, the signature
// data left out.
QString SmartroLoggedPacket(const QByteArray& packet, QString (*mask)(const QString&));
