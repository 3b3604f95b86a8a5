{ A Pascal host that keeps record strings in string variables of its own,
  across the next document and across unload, and lets them go after: the
  texts stay intact, and its memory manager never frees a block of the
  library's. The library is loaded and unloaded by the host. }
program Retained_Strings;

{$ifdef FPC}{$mode delphi}{$endif}
{$apptype console}

uses Windows, SysUtils, Quorvin, Pascal_Check;

const
  BaseName = 'kept';

type
  TLibrary = record
    Handle: HMODULE;
    InitSystem: TIDInitSystemProc;
    SetAfterScanEvent: TIDSetAfterScanEventProc;
    StartMonitorizarSucesos: TIDStartMonitorizarSucesosProc;
    StopMonitorizarSucesos: TIDStopMonitorizarSucesosProc;
    SetNombreBaseImg: TIDSetNombreBaseImgProc;
    GetPathImg: TIDGetPathImgProc;
    GetExtImg: TIDGetExtImgProc;
    GetData: TIDGetDataProc;
  end;

  { Keeps the first name of every document it is told of, dropping the
    previous one: inside the handler. }
  TFrontDesk = class
  public
    Lib: ^TLibrary;
    LastName: AnsiString;
    procedure AfterScan(Sender: TObject);
  end;

  TKept = record
    Text: AnsiString;
    Expected: AnsiString;
  end;

var
  Lib: TLibrary;

function Bind(const Name: AnsiString): Pointer;
begin
  Result := GetProcAddress(Lib.Handle, PAnsiChar(Name));
  Check(Result <> nil, 'export ' + string(Name));
end;

procedure LoadQuorvin;
begin
  Lib.Handle := LoadLibraryA(QuorvinDLL);
  Check(Lib.Handle <> 0, 'LoadLibrary');
  Lib.InitSystem := Bind(QuorvinExportIDInitSystem);
  Lib.SetAfterScanEvent := Bind(QuorvinExportIDSetAfterScanEvent);
  Lib.StartMonitorizarSucesos := Bind(QuorvinExportIDStartMonitorizarSucesos);
  Lib.StopMonitorizarSucesos := Bind(QuorvinExportIDStopMonitorizarSucesos);
  Lib.SetNombreBaseImg := Bind(QuorvinExportIDSetNombreBaseImg);
  Lib.GetPathImg := Bind(QuorvinExportIDGetPathImg);
  Lib.GetExtImg := Bind(QuorvinExportIDGetExtImg);
  Lib.GetData := Bind(QuorvinExportIDGetData);
end;

procedure TFrontDesk.AfterScan(Sender: TObject);
begin
  if Lib^.GetData() <> nil then LastName := Lib^.GetData()^.FirstName;
  PostQuitMessage(0);
end;

function ImageFile(Suffix: AnsiChar): AnsiString;
begin
  Result := AnsiString(Lib.GetPathImg()) + '\' + BaseName + Suffix + '.' + AnsiString(Lib.GetExtImg());
end;

procedure Scan(const Sample: AnsiString; Button: Integer; WithFace: Boolean);
var
  FaceFile: AnsiString;
begin
  FaceFile := '';
  if WithFace then FaceFile := ImageFile(QuorvinImageFace);
  ScanByButton(Sample, Button, ImageFile(QuorvinImageFront), ImageFile(QuorvinImageBack), FaceFile);
end;

procedure Keep(var Kept: TKept; const Slot, Expected: AnsiString);
begin
  Kept.Text := Slot;
  Kept.Expected := Expected;
end;

procedure CheckKept(const Kept: array of TKept; const When: string);
var
  I: Integer;
begin
  for I := 0 to High(Kept) do
    if Kept[I].Expected <> '' then
      CheckText(Kept[I].Text, Kept[I].Expected, Format('%s: copy %d', [When, I]));
end;

{ Lets copies go; the host's memory manager would free a block whose count
  drops to zero, so none may. }
procedure Release(var Kept: array of TKept; First, Last: Integer; const When: string);
var
  I: Integer;
begin
  for I := First to Last do
  begin
    Check(QuorvinStringHeaderOf(Kept[I].Text)^.RefCount > 1,
      Format('%s: copy %d is shared, not the host''s alone', [When, I]));
    Kept[I].Text := '';
    Kept[I].Expected := '';
  end;
end;

var
  FrontDesk: TFrontDesk;
  HostWindow: HWND;
  Data: PIdData;
  Kept: array[0..6] of TKept;
begin
  StartFromSettings(['GetFace', 'GetSignature', 'AutoDetectState']);
  HostWindow := CreateHostWindow;
  FrontDesk := TFrontDesk.Create;
  FrontDesk.Lib := @Lib;
  LoadQuorvin;
  Lib.InitSystem(nil);
  Lib.SetAfterScanEvent(FrontDesk.AfterScan);
  Lib.SetNombreBaseImg(BaseName);
  Lib.StartMonitorizarSucesos();

  Section('copies of a card''s slots');
  Scan('es_id_front', 1, True);
  Data := Lib.GetData();
  Check(Data <> nil, 'the card''s record');
  if Data = nil then Halt(Finish);
  Keep(Kept[0], Data^.FirstName, 'JUAN CARLOS');
  Keep(Kept[1], Data^.Apellido1, 'GARC'#$CD'A');
  Keep(Kept[2], Data^.DocNumber, 'BAZ123456');
  Keep(Kept[3], Data^.DOB, '14/03/1985');
  Keep(Kept[4], Data^.CountryCode, 'ESP');
  CheckText(FrontDesk.LastName, 'JUAN CARLOS', 'kept in the handler');

  Section('across the next document');
  Scan('es_passport', 2, True);
  Data := Lib.GetData();
  Check(Data <> nil, 'the passport''s record');
  if Data = nil then Halt(Finish);
  CheckText(Data^.DocNumber, 'PAA000123', 'the passport''s DocNumber');
  CheckText(FrontDesk.LastName, Data^.FirstName, 'the card''s name let go in the handler');
  CheckKept(Kept, 'after the passport');
  Release(Kept, 0, 1, 'after the passport');
  Keep(Kept[5], Data^.DocNumber, 'PAA000123');
  Keep(Kept[6], Data^.MrzLine2, AnsiString(Data^.MrzLine2));

  Section('across unload');
  Lib.StopMonitorizarSucesos();
  Lib.SetAfterScanEvent(nil);
  Check(FreeLibrary(Lib.Handle), 'FreeLibrary');
  CheckKept(Kept, 'after unload');
  FrontDesk.LastName := '';
  Release(Kept, 2, 6, 'after unload');

  DestroyWindow(HostWindow);
  FrontDesk.Free;
  ExitCode := Finish;
end.
