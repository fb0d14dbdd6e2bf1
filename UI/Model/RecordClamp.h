#pragma once

#include <QStringList>

// Brings the values of one record from the unit or a file into the ranges of the
// controls that show them. What was out of range is logged once, in one line, when
// the record has been shown (when the object goes). One made while another lives on
// the same thread (a part of the record shown by a helper) adds to that one's line.
class RecordClamp
{
public:
    explicit RecordClamp(const char* record);
    ~RecordClamp();
    RecordClamp(const RecordClamp&) = delete;
    RecordClamp& operator=(const RecordClamp&) = delete;

    int operator()(const char* field, int value, int min, int max);
    float operator()(const char* field, float value, float min, float max);
    // A list index: 0 .. count - 1 (0 for an empty list).
    int index(const char* field, int value, int count);

    int clampedCount() const { return m_fields.size(); }

private:
    const char* m_record;
    QStringList m_fields;
    RecordClamp* m_outer = nullptr;
};
