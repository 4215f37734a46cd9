#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "FileLayout.h"
#include "NeoGridLayouts.h"
#include "PositionalLayout.h"

// The exchange files the run writes, in one table that the run, the checker,
// the command line and the benchmarks read: each kind's word, layout, what it
// holds, the statements that make it with their parameters, and the records
// each statement writes, with their layouts and how many a file may hold.
namespace generation {

constexpr int kAnyNumber = std::numeric_limits<int>::max();

// One record of a file: a line is this record when its first field (a
// NeoGrid file) or its first character (a Mtrix file) is the one its
// layout's first field holds.
struct RecordRule {
    const char* description;  // in a message: "cabeçalho H"
    const DelimitedLayout* delimited = nullptr;
    const PositionalLayout* positional = nullptr;
    int min = 1;
    int max = 1;
};

// Which day of the run's period a date parameter is bound to.
enum class PeriodDay { Start, End };

struct DateParameter {
    const char* name;  // ":data_inicial"
    PeriodDay day;
};

// What a statement's rows are to the run: the records it counts, and the
// records whose figures the control totals sum.
enum class StepLines {
    Envelope,         // headers, trailer: not records
    Records,          // the file's records
    TitleAndRecords,  // a title line, then the records
    SellOut,          // records that the control totals sum: NeoGrid SELLOUT
    MtrixSales,       // the same of Mtrix VENDAS
};

using StatementText = std::string (*)();

// One statement of a file, bound as the run binds it (the integration's
// identifier when `bindsIntegration`, then its dates, without time of day),
// and the records its rows are, in file order.
struct FileStep {
    const char* statement;  // its name: "Q_Produto"
    StatementText text;
    bool bindsIntegration = true;
    std::vector<DateParameter> dates;
    StepLines lines = StepLines::Envelope;
    std::vector<RecordRule> records;

    // The layout of a delimited step's rows: its statement's columns, one
    // field each.
    const DelimitedLayout* Delimited() const;
    // The record a positional step's rows are written as.
    const PositionalLayout* Positional() const;
};

struct FileKind {
    const char* name;  // the kind word of the file's name: "SELLOUT"
    FileLayout layout;
    const char* contents;    // what the file holds, for a person
    const char* nameColumn;  // Q_EmpresaSelecionada's column with the file's name
    bool summary = false;    // written only when the run asks for the summary
    std::vector<FileStep> steps;
    bool byteOrderMark = true;
    std::vector<RecordRule> records;  // every step's records, in file order

    std::string Title() const;  // "SELLOUT (NeoGrid)"
};

// Every kind in the order a run writes them: the six NeoGrid files, then the
// five Mtrix files.
const std::vector<FileKind>& FileKinds();

// The kinds of one layout, in the order a run writes them.
std::vector<const FileKind*> KindsOf(FileLayout layout);

// The kind of that layout and word; null when there is none.
const FileKind* FindKind(FileLayout layout, std::string_view word);

// The kind of that word in either layout; null when there is none.
const FileKind* FindKind(std::string_view word);

}  // namespace generation
