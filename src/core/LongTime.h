#pragma once

#include <QByteArray>
#include <QTime>

// The time as the log of the dialogue stamps each line the unit said: the locale's long time format with
// seconds, without its time zone, in Latin digits where the locale's own do not fit 8-bit text.
QByteArray longTime(const QTime& time);
