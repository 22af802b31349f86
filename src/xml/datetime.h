// Dates and times as the file formats and the rules count them: days since 1899-12-30 in a double,
// the fraction being the time of day. The zero date is 30/12/1899.
#pragma once

#include <cstdint>
#include <string>

namespace vexo::xml {

using TDateTime = double;
using TDate = double;  // whole days
using TTime = double;  // fraction of a day

// Days since 1899-12-30 of a civil date; throws vexo::xml::EXmlConversionError for an invalid date.
TDate EncodeDate(int year, int month, int day);
bool TryEncodeDate(int year, int month, int day, TDate& out);
void DecodeDate(TDate date, int& year, int& month, int& day);

TTime EncodeTime(int hour, int minute, int second, int millisecond);
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TTime& out);
void DecodeTime(TTime time, int& hour, int& minute, int& second, int& millisecond);

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// The local date and time of the machine.
TDateTime Now();
TDate Today();

// "dd/mm/yyyy" of a date, whatever the machine's locale.
std::string FormatDateBr(TDate date);
// "yyyy-mm-dd" of a date.
std::string FormatDateIso(TDate date);

}  // namespace vexo::xml
