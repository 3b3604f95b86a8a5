{ quorvinmrz.pas - the checks of a machine-readable zone (quorvin_mrz.h)
  for Delphi and Free Pascal hosts: can the record's zone be trusted?

  Links quorvin_mrz.o, the checks compiled from src/quorvin_mrz.c: one
  object with no undefined symbols, which needs neither QuorvinDLL.dll nor
  a C runtime. It lies beside this unit. The meaning of every field and constant is written
  in quorvin_mrz.h. (The unit's own name differs from the object's, whose
  name its compiled unit would otherwise take.) }
unit QuorvinMrz;

{$ifdef FPC}{$mode delphi}{$endif}

interface

uses Quorvin;

const
  { Verdicts. }
  QuorvinMrzValid = 0;
  QuorvinMrzInvalid = 1;
  QuorvinMrzUnreadable = 2;
  QuorvinMrzAbsent = 3;
  QuorvinMrzBadArgument = 4;
  QuorvinMrzOtherFormat = 5;

  { Formats. }
  QuorvinMrzUnknown = 0;
  QuorvinMrzTD1 = 1;
  QuorvinMrzTD2 = 2;
  QuorvinMrzTD3 = 3;
  QuorvinMrzFraId = 4;
  QuorvinMrzMrvA = 5;
  QuorvinMrzMrvB = 6;
  { Other formats, not checked. }
  QuorvinMrzChDl = 7;
  QuorvinMrzEuDl = 8;

  { Why a zone is unreadable, or what is wrong at Slips[0] of an invalid one. }
  QuorvinMrzNoProblem = 0;
  QuorvinMrzLineCount = 1;
  QuorvinMrzLineLength = 2;
  QuorvinMrzCharacter = 3;
  QuorvinMrzLetterExpected = 4;
  QuorvinMrzDigitExpected = 5;
  QuorvinMrzSexExpected = 6; { a sex other than F, M, X and '<' }

  { TQuorvinMrzSlip.Field: letters and '<' only... }
  QuorvinMrzFieldIssuingState = 0;
  QuorvinMrzFieldNationality = 1;
  QuorvinMrzFieldSurnames = 2;
  QuorvinMrzFieldGivenNames = 3;
  { ... digits and '<' only ... }
  QuorvinMrzFieldBirthDate = 4;
  QuorvinMrzFieldExpiryDate = 5;
  { ... and a check digit: this plus the check's index. }
  QuorvinMrzFieldCheckDigit = 6;
  { ... and the sex: F, M, X and '<' only. }
  QuorvinMrzFieldSex = 11;
  QuorvinMrzFieldCount = 12;

  { Warning: issuer variants. }
  QuorvinMrzNoWarning = 0;
  QuorvinMrzNumberCheckedWithFiller = 1;

  { The check digits: indexes of Checks. }
  QuorvinMrzDocumentNumber = 0;
  QuorvinMrzBirthDate = 1;
  QuorvinMrzExpiryDate = 2;
  QuorvinMrzOptionalData = 3;
  QuorvinMrzComposite = 4;
  QuorvinMrzCheckCount = 5;

  { TQuorvinMrzCheckDigit.Status }
  QuorvinMrzNotChecked = 0;
  QuorvinMrzHolds = 1;
  QuorvinMrzFails = 2;

  { The record's slots compared with the zone: indexes of Agreement. }
  QuorvinMrzSlotDocumentNumber = 0;
  QuorvinMrzSlotBirthDate = 1;
  QuorvinMrzSlotExpiryDate = 2;
  QuorvinMrzSlotSex = 3;
  QuorvinMrzSlotSurnames = 4;
  QuorvinMrzSlotGivenNames = 5;
  QuorvinMrzSlotCount = 6;

  { Agreement[] }
  QuorvinMrzNotCompared = 0;
  QuorvinMrzAgrees = 1;
  QuorvinMrzDiffers = 2;

  { Expired }
  QuorvinMrzExpiryUnknown = -1;
  QuorvinMrzNotExpired = 0;
  QuorvinMrzExpired = 1;

  QuorvinMrzMaxLines = 3;
  QuorvinMrzLineSize = 48;
  QuorvinMrzMaxSlips = 5;
  QuorvinMrzTextSize = 768; { holds any text of QuorvinMrzDescribe }

type
  TQuorvinMrzCheckDigit = packed record
    Status: Integer;
    Found: AnsiChar;
    Expected: AnsiChar;
    Line: Byte;   { from 1; 0 when not checked }
    Column: Byte;
  end;

  TQuorvinMrzDate = packed record
    Year: Integer;
    Month: Integer; { 0 when the field is no date }
    Day: Integer;
  end;

  { Zero-terminated texts. }
  TQuorvinMrzFields = packed record
    DocumentCode: array[0..3] of AnsiChar;
    IssuingState: array[0..3] of AnsiChar;
    DocumentNumber: array[0..23] of AnsiChar;
    Nationality: array[0..3] of AnsiChar;
    BirthDate: array[0..7] of AnsiChar;
    Sex: array[0..3] of AnsiChar;
    ExpiryDate: array[0..7] of AnsiChar;
    OptionalData1: array[0..15] of AnsiChar;
    OptionalData2: array[0..11] of AnsiChar;
    Surnames: array[0..39] of AnsiChar;
    GivenNames: array[0..39] of AnsiChar;
    Nif: array[0..9] of AnsiChar; { a Spanish identity card's NIF, when its letter holds }
    Reserved: array[0..1] of AnsiChar;
    Birth: TQuorvinMrzDate;
    Expiry: TQuorvinMrzDate;
  end;

  { A character of the wrong class, or a letter that is no sex. }
  TQuorvinMrzSlip = packed record
    Field: Integer;  { QuorvinMrzField... }
    Line: Byte;      { from 1 }
    Column: Byte;
    Found: AnsiChar;
    Likely: AnsiChar; { the usual confusion ('O' for a 0 in a name), or #0 }
  end;

  TQuorvinMrzResult = packed record
    Verdict: Integer;
    Format: Integer;
    Problem: Integer;
    ProblemLine: Integer;
    ProblemColumn: Integer;
    LineCount: Integer;
    LineLength: array[0..QuorvinMrzMaxLines - 1] of Integer;
    Lines: array[0..QuorvinMrzMaxLines - 1, 0..QuorvinMrzLineSize - 1] of AnsiChar;
    Checks: array[0..QuorvinMrzCheckCount - 1] of TQuorvinMrzCheckDigit;
    Fields: TQuorvinMrzFields;
    Expired: Integer;
    Agreement: array[0..QuorvinMrzSlotCount - 1] of Integer;
    SlipCount: Integer; { found; the first QuorvinMrzMaxSlips are in Slips }
    Slips: array[0..QuorvinMrzMaxSlips - 1] of TQuorvinMrzSlip;
    Warning: Integer;
    Reserved: array[0..15] of AnsiChar;
  end;

{ Checks the zone of Line1 to Line3 (nil or empty lines are skipped) on the
  date Today, a number YYYYMMDD; fills Outcome and returns its Verdict. }
function QuorvinMrzCheckLines(Line1, Line2, Line3: PAnsiChar; Today: Longint;
  var Outcome: TQuorvinMrzResult): Integer; cdecl;
{ The same for the zone of a record, and compares its fields with the
  record's slots. A nil record is an absent zone. }
function QuorvinMrzCheckRecord(Data: PIdData; Today: Longint;
  var Outcome: TQuorvinMrzResult): Integer; cdecl;
{ The verdict in words into Text, at most Size bytes with the terminator;
  returns the length written. }
function QuorvinMrzDescribe(var Outcome: TQuorvinMrzResult; Text: PAnsiChar;
  Size: Integer): Integer; cdecl;
{ Stable short names, never nil: '' for an index out of range. }
function QuorvinMrzCheckName(Check: Integer): PAnsiChar; cdecl;
function QuorvinMrzSlotName(Slot: Integer): PAnsiChar; cdecl;
function QuorvinMrzFormatName(Format: Integer): PAnsiChar; cdecl;
function QuorvinMrzFieldName(Field: Integer): PAnsiChar; cdecl;
function QuorvinMrzWarningName(Warning: Integer): PAnsiChar; cdecl;

{ QuorvinMrzDescribe as a host string: "valid", "invalid: composite", ... }
function QuorvinMrzVerdictText(var Outcome: TQuorvinMrzResult): AnsiString;

implementation

{$L quorvin_mrz.o}

const
  { The object's names carry C's leading underscore; Free Pascal adds it to
    cdecl names itself. }
{$ifdef FPC}
  CPrefix = '';
{$else}
  CPrefix = '_';
{$endif}

{$if SizeOf(TQuorvinMrzCheckDigit) <> 8}
  {$error TQuorvinMrzCheckDigit must be 8 bytes}
{$ifend}
{$if SizeOf(TQuorvinMrzDate) <> 12}
  {$error TQuorvinMrzDate must be 12 bytes}
{$ifend}
{$if SizeOf(TQuorvinMrzSlip) <> 8}
  {$error TQuorvinMrzSlip must be 8 bytes}
{$ifend}
{$if SizeOf(TQuorvinMrzFields) <> 200}
  {$error TQuorvinMrzFields must be 200 bytes}
{$ifend}
{$if SizeOf(TQuorvinMrzResult) <> 512}
  {$error TQuorvinMrzResult must be 512 bytes}
{$ifend}
type
  PQuorvinMrzResult = ^TQuorvinMrzResult;
  PQuorvinMrzFields = ^TQuorvinMrzFields;
const
  OffsetOfChecks = NativeUInt(@PQuorvinMrzResult(nil)^.Checks);
  OffsetOfFields = NativeUInt(@PQuorvinMrzResult(nil)^.Fields);
  OffsetOfExpired = NativeUInt(@PQuorvinMrzResult(nil)^.Expired);
  OffsetOfAgreement = NativeUInt(@PQuorvinMrzResult(nil)^.Agreement);
  OffsetOfSlips = NativeUInt(@PQuorvinMrzResult(nil)^.Slips);
  OffsetOfWarning = NativeUInt(@PQuorvinMrzResult(nil)^.Warning);
  OffsetOfNif = NativeUInt(@PQuorvinMrzFields(nil)^.Nif);
{$if (OffsetOfChecks <> 180) or (OffsetOfFields <> 220) or (OffsetOfExpired <> 420) or (OffsetOfAgreement <> 424)
  or (OffsetOfSlips <> 452) or (OffsetOfWarning <> 492) or (OffsetOfNif <> 164)}
  {$error TQuorvinMrzResult's fields must lie where quorvin_mrz.h puts them}
{$ifend}

function QuorvinMrzCheckLines(Line1, Line2, Line3: PAnsiChar; Today: Longint;
  var Outcome: TQuorvinMrzResult): Integer; cdecl; external name CPrefix + 'QuorvinMrzCheckLines';
function QuorvinMrzCheckRecord(Data: PIdData; Today: Longint;
  var Outcome: TQuorvinMrzResult): Integer; cdecl; external name CPrefix + 'QuorvinMrzCheckRecord';
function QuorvinMrzDescribe(var Outcome: TQuorvinMrzResult; Text: PAnsiChar;
  Size: Integer): Integer; cdecl; external name CPrefix + 'QuorvinMrzDescribe';
function QuorvinMrzCheckName(Check: Integer): PAnsiChar; cdecl; external name CPrefix + 'QuorvinMrzCheckName';
function QuorvinMrzSlotName(Slot: Integer): PAnsiChar; cdecl; external name CPrefix + 'QuorvinMrzSlotName';
function QuorvinMrzFormatName(Format: Integer): PAnsiChar; cdecl;
  external name CPrefix + 'QuorvinMrzFormatName';
function QuorvinMrzFieldName(Field: Integer): PAnsiChar; cdecl; external name CPrefix + 'QuorvinMrzFieldName';
function QuorvinMrzWarningName(Warning: Integer): PAnsiChar; cdecl;
  external name CPrefix + 'QuorvinMrzWarningName';

function QuorvinMrzVerdictText(var Outcome: TQuorvinMrzResult): AnsiString;
var
  Text: array[0..QuorvinMrzTextSize - 1] of AnsiChar;
begin
  QuorvinMrzDescribe(Outcome, Text, SizeOf(Text));
  Result := AnsiString(PAnsiChar(@Text[0]));
end;

end.
