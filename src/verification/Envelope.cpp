/*
 * Follows the records of a file with a position that only moves forward, current_, and a count for
 * each rule of the FileKind. Record must be told the lines in file order, and End comes once after
 * the last. Faults go to the sink and the check carries on. The kind and the sink are held by
 * reference and must outlive the object.
 */
#include "Envelope.h"

namespace verification {

Envelope::Envelope(const FileKind& kind, const FaultSink& report)
    : kind_(kind), report_(report), counts_(kind.records.size(), 0) {}

void Envelope::Fault(std::int64_t line, std::string problem, const std::string& text, bool showFound) {
    report_({.line = line, .problem = std::move(problem), .found = text, .showFound = showFound});
}

void Envelope::Record(std::size_t rule, std::int64_t line, const std::string& text) {
    const RecordRule& record = kind_.records[rule];
    if (started_ && rule < current_) {
        // Said once: the record is out of place, whatever its count.
        Fault(line,
              std::string("registro fora de ordem: ") + record.description + " após " +
                  kind_.records[current_].description,
              text);
        // Position and counts stay untouched, so later lines are still judged against the farthest
        // rule reached.
        return;
    }
    // Moving on: the records passed by must have come often enough.
    for (std::size_t passed = started_ ? current_ : 0; passed < rule; ++passed)
        if (counts_[passed] < kind_.records[passed].min)
            Fault(line, std::string("falta ") + kind_.records[passed].description + " antes desta linha", text);
    current_ = rule;
    started_ = true;
    if (++counts_[rule] > record.max)
        Fault(line,
              record.max == 1 ? std::string(record.description) + " repetido (o arquivo tem um só)"
                              : std::string(record.description) + " além do máximo de " + std::to_string(record.max),
              text);
}

void Envelope::End(std::int64_t lastLine) {
    // Rules before current_ were judged when Record moved past them; starting there avoids
    // reporting them twice.
    for (std::size_t rule = started_ ? current_ : 0; rule < kind_.records.size(); ++rule)
        if (counts_[rule] < kind_.records[rule].min)
            Fault(0,
                  std::string("fim do arquivo sem ") + kind_.records[rule].description +
                      (lastLine > 0 ? " (última linha: " + std::to_string(lastLine) + ")" : ""),
                  {}, false);
}

}  // namespace verification
