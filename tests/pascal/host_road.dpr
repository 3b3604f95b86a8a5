{ The road of a scanner button press in a Pascal host bound through the
  Quorvin unit: a method of an object as the after-scan event, the record
  read in place, the country numbers and the image files.
    --fpu delphi   with the control words a Delphi program starts with, in
                   which invalid operation, division by zero and overflow
                   trap; the default masks every exception, as C hosts do. }
program Host_Road;

{$ifdef FPC}{$mode delphi}{$endif}
{$apptype console}

uses Windows, SysUtils, Quorvin, QuorvinMrz, Pascal_Check;

const
  BaseName = 'pascal';
  Delphi8087CW = $1332;
  DelphiMXCSR = $1900;
  Masked8087CW = $137F;
  MaskedMXCSR = $1F80;
  X87Meaningful = $1F3F;

type
  TFrontDesk = class
  public
    Events: Integer;
    SelfSeen, SenderSeen: TObject;
    Kept: AnsiString;
    procedure AfterScan(Sender: TObject);
  end;

procedure TFrontDesk.AfterScan(Sender: TObject);
begin
  Inc(Events);
  SelfSeen := Self;
  SenderSeen := Sender;
  if IDGetData <> nil then Kept := IDGetData^.FirstName;
  PostQuitMessage(0);
end;

procedure CheckRecord(Data: PIdData);
type
  TRow = record
    Slot: Integer;
    Text: AnsiString;
  end;
const
  Rows: array[0..11] of TRow = (
    { 0 } (Slot: 0; Text: 'D'),
    { 1 } (Slot: 1; Text: 'JUAN CARLOS'),
    { 2 } (Slot: 6; Text: '14/03/1985'),
    { 3 } (Slot: 9; Text: '00000000T'),
    { 4 } (Slot: 12; Text: 'BAZ123456'),
    { 5 } (Slot: 15; Text: ''),
    { 6 } (Slot: 17; Text: 'M'),
    { 7 } (Slot: 30; Text: 'JUAN CARLOS'),
    { 8 } (Slot: 32; Text: 'GARC'#$CD'A'),
    { 9 } (Slot: 33; Text: 'L'#$D3'PEZ'),
    { 10 } (Slot: 40; Text: ''),
    { 11 } (Slot: 46; Text: 'ESP'));
var
  I: Integer;
  Text: AnsiString;
  Header: PQuorvinStringHeader;
begin
  Check(Data <> nil, 'IDGetData after the scan');
  if Data = nil then Exit;
  CheckNumber(Data^.StateId, 301, 'StateId');
  CheckNumber(Data^.CountryId, 30, 'CountryId');
  CheckNumber(Data^.RegionId, 3, 'RegionId');
  for I := 0 to High(Rows) do
    CheckText(QuorvinSlot(Data^, Rows[I].Slot), Rows[I].Text,
      Format('row %d: slot %d, %s', [I, Rows[I].Slot, QuorvinSlotNames[Rows[I].Slot]]));
  { The named fields are the slots at their positions. }
  CheckText(Data^.FirstName, 'JUAN CARLOS', 'FirstName');
  CheckText(Data^.Apellido1, 'GARC'#$CD'A', 'Apellido1');
  CheckText(Data^.CountryCode2, 'ESP', 'CountryCode2');
  CheckText(Data^.Side, 'Front', 'Side');
  Check(Pointer(Data^.Spare1) = nil, 'Spare1 is nil, not an empty text');
  Check(Pointer(Data^.Address) = nil, 'an unread slot is nil');
  for I := 0 to QuorvinSlotCount - 1 do
  begin
    Text := QuorvinSlot(Data^, I);
    Header := QuorvinStringHeaderOf(Text);
    if Header = nil then Continue;
    CheckNumber(Header^.CodePage, GetACP, QuorvinSlotNames[I] + ': code page');
    CheckNumber(Header^.ElementSize, 1, QuorvinSlotNames[I] + ': element size');
    CheckNumber(Header^.Length, StrLen(PAnsiChar(Text)), QuorvinSlotNames[I] + ': length');
  end;
end;

procedure CheckCountryNumbers;
type
  TRow = record
    Code: PAnsiChar;
    Number: Integer;
  end;
const
  Rows: array[0..7] of TRow = (
    { 0 } (Code: 'ESP'; Number: 11),
    { 1 } (Code: 'PRT'; Number: 10),
    { 2 } (Code: 'FRA'; Number: 1),
    { 3 } (Code: 'IND'; Number: 664),
    { 4 } (Code: 'eSP'; Number: 11),
    { 5 } (Code: 'ESP '; Number: -1),
    { 6 } (Code: ''; Number: -1),
    { 7 } (Code: nil; Number: -1));
var
  I: Integer;
begin
  for I := 0 to High(Rows) do
    CheckNumber(ID_ISO3166_3TOA3(Rows[I].Code), Rows[I].Number,
      Format('row %d: "%s"', [I, string(AnsiString(Rows[I].Code))]));
end;

{ The zone checks through the Pascal unit: its records read what the C
  code wrote. }
procedure CheckZones;
type
  TRow = record
    Line1, Line2: PAnsiChar;
    Verdict: Integer;
    Text: AnsiString;
  end;
const
  Passport1 = 'P<ESPMARTIN<RUIZ<<ANA<MARIA<<<<<<<<<<<<<<<<<';
  Passport2 = 'PAA0001231ESP7505205F3009152<<<<<<<<<<<<<<02';
  Misread2 = 'PAA0001241ESP7505205F3009152<<<<<<<<<<<<<<02';
  Digit1 = 'P<ESPMART1N<RUIZ<<ANA<MARIA<<<<<<<<<<<<<<<<<';
  NoSex2 = 'PAA0001231ESP7505205N3009152<<<<<<<<<<<<<<02';
  French1 = 'IDFRAMOREAU<<<<<<<<<<<<<<<<<<<075012';
  French2 = '1305075012341CLAIRE<<ANNE<<8803126F2';
  Rows: array[0..7] of TRow = (
    { 0 } (Line1: Passport1; Line2: Passport2; Verdict: QuorvinMrzValid; Text: 'valid'),
    { 1 } (Line1: Passport1; Line2: Misread2; Verdict: QuorvinMrzInvalid;
           Text: 'invalid: document number, composite'),
    { 2 } (Line1: Passport1; Line2: nil; Verdict: QuorvinMrzUnreadable;
           Text: 'unreadable: 1 line, not 2 or 3'),
    { 3 } (Line1: nil; Line2: nil; Verdict: QuorvinMrzAbsent; Text: 'absent'),
    { 4 } (Line1: French1; Line2: French2; Verdict: QuorvinMrzValid; Text: 'valid'),
    { 5 } (Line1: Digit1; Line2: Passport2; Verdict: QuorvinMrzInvalid;
           Text: 'invalid: surnames, line 1, column 10: 1 where a letter must be (I?)'),
    { 6 } (Line1: 'D1UTO123456789ERIKSSON<<ANNA<<'; Line2: nil; Verdict: QuorvinMrzOtherFormat;
           Text: 'other format: EU-DL (EU driving licence), not checked'),
    { 7 } (Line1: Passport1; Line2: NoSex2; Verdict: QuorvinMrzInvalid;
           Text: 'invalid: sex, line 2, column 21: N where F, M, X or < must be'));
var
  I: Integer;
  Mrz: TQuorvinMrzResult;
begin
  for I := 0 to High(Rows) do
  begin
    CheckNumber(QuorvinMrzCheckLines(Rows[I].Line1, Rows[I].Line2, nil, 20261224, Mrz),
      Rows[I].Verdict, Format('row %d: verdict', [I]));
    CheckText(QuorvinMrzVerdictText(Mrz), Rows[I].Text, Format('row %d: in words', [I]));
  end;
  QuorvinMrzCheckLines(Passport1, Passport2, nil, 20261224, Mrz);
  CheckNumber(Mrz.Format, QuorvinMrzTD3, 'format');
  CheckText(PAnsiChar(@Mrz.Fields.DocumentNumber), 'PAA000123', 'document number');
  CheckText(PAnsiChar(@Mrz.Fields.GivenNames), 'ANA MARIA', 'given names');
  CheckNumber(Mrz.Fields.Expiry.Year * 10000 + Mrz.Fields.Expiry.Month * 100 + Mrz.Fields.Expiry.Day,
    20300915, 'expiry');
  CheckNumber(Mrz.Checks[QuorvinMrzComposite].Status, QuorvinMrzHolds, 'composite check digit');
  CheckNumber(Mrz.Expired, QuorvinMrzNotExpired, 'expired on 2026-12-24');
  CheckText(QuorvinMrzCheckName(QuorvinMrzComposite), 'composite', 'check name');
  QuorvinMrzCheckLines(French1, French2, nil, 20261224, Mrz);
  CheckText(QuorvinMrzFormatName(Mrz.Format), 'FRA-ID', 'French card''s format');
  CheckNumber(Mrz.Expired, QuorvinMrzExpiryUnknown, 'French card''s expiry');
  QuorvinMrzCheckLines(Digit1, Passport2, nil, 20261224, Mrz);
  CheckNumber(Mrz.SlipCount, 1, 'slips');
  CheckText(QuorvinMrzFieldName(Mrz.Slips[0].Field), 'surnames', 'slip''s field');
  CheckNumber(Mrz.Slips[0].Column, 10, 'slip''s column');
  CheckText(Mrz.Slips[0].Likely, 'I', 'slip''s likely letter');
  CheckNumber(Mrz.Problem, QuorvinMrzLetterExpected, 'problem');
  QuorvinMrzCheckLines(Passport1, NoSex2, nil, 20261224, Mrz);
  CheckNumber(Mrz.Problem, QuorvinMrzSexExpected, 'a sex that is none');
  CheckNumber(Mrz.Slips[0].Field, QuorvinMrzFieldSex, 'its field');
  CheckText(QuorvinMrzFieldName(QuorvinMrzFieldSex), 'sex', 'its field''s name');
  QuorvinMrzCheckLines('IDESPBAZ123456700000000T<<<<<<', '8503149M3106028ESP<<<<<<<<<<<3',
    'GARCIA<LOPEZ<<JUAN<CARLOS<<<<<', 20261224, Mrz);
  CheckText(PAnsiChar(@Mrz.Fields.Nif), '00000000T', 'NIF');
  QuorvinMrzCheckLines('IDBEL590330101<2859<<<<<<<<<<<', '8501019M3101012BEL<<<<<<<<<<<8',
    'PEETERS<<JAN<<<<<<<<<<<<<<<<<<', 20261224, Mrz);
  CheckNumber(Mrz.Warning, QuorvinMrzNumberCheckedWithFiller, 'Belgian variant');
  { A card's front carries no zone. }
  CheckNumber(QuorvinMrzCheckRecord(IDGetData, 20261224, Mrz), QuorvinMrzAbsent, 'the card''s record');
end;

procedure CheckImageFiles;
type
  TRow = record
    Suffix: AnsiChar;
    Written: Boolean;
  end;
const
  Rows: array[0..3] of TRow = (
    (Suffix: QuorvinImageFront; Written: True),
    (Suffix: QuorvinImageBack; Written: False),
    (Suffix: QuorvinImageFace; Written: True),
    (Suffix: QuorvinImageSignature; Written: True));
var
  I: Integer;
  Path: AnsiString;
begin
  CheckText(QuorvinImageFile(BaseName, 'A'),
    AnsiString(IDGetPathImg) + '\' + BaseName + 'A.' + AnsiString(IDGetExtImg), 'front file name');
  for I := 0 to High(Rows) do
  begin
    Path := QuorvinImageFile(BaseName, Rows[I].Suffix);
    Check(FileExists(string(Path)) = Rows[I].Written,
      Format('%s written: %s', [string(Path), BoolToStr(Rows[I].Written, True)]));
  end;
end;

var
  FrontDesk: TFrontDesk;
  HostWindow: HWND;
  ControlWord: Word;
  SseControl: DWord;
begin
  if (ParamCount = 2) and (ParamStr(1) = '--fpu') and (ParamStr(2) = 'delphi') then
  begin
    ControlWord := Delphi8087CW;
    SseControl := DelphiMXCSR;
  end
  else
  begin
    ControlWord := Masked8087CW;
    SseControl := MaskedMXCSR;
  end;
  Set8087CW(ControlWord);
  SetMXCSR(SseControl);

  StartFromSettings(['GetFace', 'GetSignature', 'AutoDetectState']);
  HostWindow := CreateHostWindow;
  FrontDesk := TFrontDesk.Create;

  Section('the after-scan event is a method of an object');
  IDInitSystem(nil);
  IDSetAfterScanEvent(FrontDesk.AfterScan);
  IDSetNombreBaseImg(BaseName);
  IDStartMonitorizarSucesos;
  ScanByButton('es_id_front', 1, QuorvinImageFile(BaseName, QuorvinImageFront),
    QuorvinImageFile(BaseName, QuorvinImageBack), QuorvinImageFile(BaseName, QuorvinImageFace));
  CheckNumber(FrontDesk.Events, 1, 'events');
  Check(FrontDesk.SelfSeen = FrontDesk, 'Self is the object registered');
  Check(FrontDesk.SenderSeen = nil, 'Sender is nil');
  CheckText(FrontDesk.Kept, 'JUAN CARLOS', 'FirstName kept in the handler');

  Section('the record read in place');
  CheckRecord(IDGetData);

  Section('country numbers');
  CheckCountryNumbers;

  Section('image files');
  CheckImageFiles;

  Section('zone checks');
  CheckZones;

  Section('the control words are the host''s');
  { Bit 6 is reserved: Wine may set it when it restores a thread's state. }
  CheckNumber(Get8087CW and X87Meaningful, ControlWord and X87Meaningful,
    'x87 exception masks, precision and rounding');
  CheckNumber(GetMXCSR, SseControl, 'SSE control and status, exception masks');

  IDStopMonitorizarSucesos;
  IDSetAfterScanEvent(nil);
  DestroyWindow(HostWindow);
  FrontDesk.Free;
  ExitCode := Finish;
end.
