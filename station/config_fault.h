// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why the station's file was refused: one kind per mistake with its details and its place, its
// words in one table read through the translations, so that an administrator reads the refusal
// in the language the station speaks. The form stays "FILE:LINE:COLUMN: what is wrong".

#include <QString>
#include <QStringList>

namespace station {

enum class ConfigProblem
{
    None,
    CannotOpen,            // the reason
    TooLarge,              //
    NotYaml,               // the YAML library's own words
    Empty,                 //
    NotAMap,               // the section, what it is instead
    KeyNotPlain,           // the section
    KeyTwice,              // the key, the section
    UnknownKey,            // the key, the section
    NotAValue,             // the key, what it is instead
    EmptyValue,            // the key
    HoldsNul,              // the key
    NotWholeNumber,        // the key, the lowest, the highest, the value
    NotNumber,             // the key, the lowest, the highest, the value
    NotTrueOrFalse,        // the key, the value
    NameTooLong,           // the key
    NotAName,              // the key, the value
    HostPortBrackets,      // the key, the value
    HostPortOneColon,      // the key, the value
    HostPortNoHost,        // the key, the value
    HostPortBadHost,       // the key, the value
    HostPortPort,          // the key, the value
    NotATopic,             // the key, the value
    NotAbsolutePath,       // the key, the value
    TlsNeedsCertAndKey,    //
    PasswordInFile,        //
    PasswordNeedsUsername, //
    StationItem,           //
    StationNotInList,      // the item
    StationRangeDownward,  // the range
    StationTwice,          // the station
    LinesNotList,          //
    LineNeedsName,         //
    LineNeedsDevice,       // the line
    LineNeedsStations,     // the line
    LineNameTwice,         // the line
    LineEndpointTwice,     // the device or host:port
    NeedsName,             //
    NeedsLines,            //
    ListenNotAddress,      // the key, the port
    NeedsListen,           // the section's key
    AllowItem,             //
    AllowNotNetwork,       // the entry
    InfluxUrl,             // the value
    InfluxNeedsUrl,        //
    InfluxNeedsUsername,   //

    // The words a problem puts in for a section or for what a value is.
    WordTheFile,
    WordALine,
    WordKey, // the key
    WordAMap,
    WordAList,
    WordEmpty,
    WordAValue,
};

// A refusal with its place; line and column count from 1, 0 where the file has no place for it.
struct ConfigFault
{
    ConfigProblem problem = ConfigProblem::None;
    QString file;
    int line = 0;
    int column = 0;
    QStringList details; // as the problem's comment above lists them
};

// The problem's words, `details` put in.
QString configProblemText(ConfigProblem problem, const QStringList& details);
// "FILE:LINE:COLUMN: what is wrong" ("FILE: what is wrong" without a place).
QString configFaultText(const ConfigFault& fault);

} // namespace station
