#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

// size bytes that run through every byte value, zero, CR and LF among them.
inline QByteArray everyByteValue(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 % 256);
    return bytes;
}

// The unit's listing of one SIM location.
inline QByteArray entryLine(int index, const QByteArray& number, const QByteArray& name) {
    return "+CPBR: " + QByteArray::number(index) + ",\"" + number + "\",129,\"" + name + "\"";
}

// Writes a test's file whole; the test fails where it cannot.
inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}
