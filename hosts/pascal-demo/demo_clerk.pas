{ The clerk at the scanner, on a thread of its own: answers the library's
  message boxes and closes the scan window once the document image (and the
  face, when one is wanted) is on disk, as a person would. }
unit Demo_Clerk;

{$ifdef FPC}{$mode delphi}{$endif}

interface

uses Windows, Messages, Classes;

type
  TClerk = class(TThread)
  private
    FDocumentFiles: array[0..1] of AnsiString;
    FFaceFile: AnsiString;
    FTimeoutMs: DWORD;
    FMainThread: DWORD;
    FMessages: TStringList;
    FTimedOut: Boolean;
    function DocumentOnDisk: Boolean;
  protected
    procedure Execute; override;
  public
    { FaceFile '' when the document has no face to wait for. When the time
      is up the clerk posts WM_QUIT with 1 to the creating thread. }
    constructor Create(const FrontFile, BackFile, FaceFile: AnsiString; TimeoutSeconds: Integer);
    destructor Destroy; override;
    { The texts of the message boxes answered, in UTF-8. }
    property Messages: TStringList read FMessages;
    property TimedOut: Boolean read FTimedOut;
  end;

function FileSize(const Path: AnsiString): Int64;
function Utf8Of(const Text: WideString): AnsiString;

implementation

const
  ScanWindowCaption = 'Quorvin v1.1';

type
  TFoundWindows = record
    ScanWindow: HWND;
    Boxes: array of HWND;
  end;
  PFoundWindows = ^TFoundWindows;

function FileSize(const Path: AnsiString): Int64;
var
  Data: TWin32FileAttributeData;
begin
  if GetFileAttributesExA(PAnsiChar(Path), GetFileExInfoStandard, @Data) then
    Result := Data.nFileSizeLow
  else
    Result := -1;
end;

function Utf8Of(const Text: WideString): AnsiString;
var
  Size: Integer;
begin
  Result := '';
  if Text = '' then Exit;
  Size := WideCharToMultiByte(CP_UTF8, 0, PWideChar(Text), Length(Text), nil, 0, nil, nil);
  SetLength(Result, Size);
  WideCharToMultiByte(CP_UTF8, 0, PWideChar(Text), Length(Text), PAnsiChar(Result), Size, nil, nil);
end;

function WindowClass(Window: HWND): WideString;
var
  Name: array[0..63] of WideChar;
begin
  Name[0] := #0;
  GetClassNameW(Window, Name, Length(Name));
  Result := Name;
end;

function WindowText(Window: HWND): WideString;
var
  Text: array[0..1023] of WideChar;
begin
  Text[0] := #0;
  GetWindowTextW(Window, Text, Length(Text));
  Result := Text;
end;

function CollectWindow(Window: HWND; Param: LPARAM): BOOL; stdcall;
var
  Process: DWORD;
  Found: PFoundWindows;
begin
  Result := True;
  Process := 0;
  GetWindowThreadProcessId(Window, @Process);
  if (Process <> GetCurrentProcessId) or not IsWindowVisible(Window) then Exit;
  Found := PFoundWindows(Param);
  if WindowClass(Window) = '#32770' then
  begin
    SetLength(Found^.Boxes, Length(Found^.Boxes) + 1);
    Found^.Boxes[High(Found^.Boxes)] := Window;
  end
  else if WindowText(Window) = ScanWindowCaption then
    Found^.ScanWindow := Window;
end;

{ The box's message: its last static text that is not empty. }
function FindBoxText(Child: HWND; Param: LPARAM): BOOL; stdcall;
begin
  Result := True;
  if (WindowClass(Child) = 'Static') and (GetWindowTextLengthW(Child) > 0) then
    PWideString(Param)^ := WindowText(Child);
end;

constructor TClerk.Create(const FrontFile, BackFile, FaceFile: AnsiString; TimeoutSeconds: Integer);
begin
  FDocumentFiles[0] := FrontFile;
  FDocumentFiles[1] := BackFile;
  FFaceFile := FaceFile;
  FTimeoutMs := DWORD(TimeoutSeconds) * 1000;
  FMainThread := GetCurrentThreadId;
  FMessages := TStringList.Create;
  inherited Create(False);
end;

destructor TClerk.Destroy;
begin
  inherited Destroy;
  FMessages.Free;
end;

function TClerk.DocumentOnDisk: Boolean;
begin
  Result := ((FileSize(FDocumentFiles[0]) > 0) or (FileSize(FDocumentFiles[1]) > 0)) and
    ((FFaceFile = '') or (FileSize(FFaceFile) > 0));
end;

procedure TClerk.Execute;
var
  Start, SettledSince: DWORD;
  Answered: array of HWND;
  Found: TFoundWindows;
  Box: HWND;
  Seen, Settled: Boolean;
  I: Integer;
  Text: WideString;
begin
  Start := Windows.GetTickCount;
  SetLength(Answered, 0);
  SettledSince := 0;
  while not Terminated do
  begin
    if Windows.GetTickCount - Start >= FTimeoutMs then
    begin
      FTimedOut := True;
      PostThreadMessageW(FMainThread, WM_QUIT, 1, 0);
      Exit;
    end;
    Found.ScanWindow := 0;
    SetLength(Found.Boxes, 0);
    EnumWindows(@CollectWindow, LPARAM(@Found));
    for Box in Found.Boxes do
    begin
      Seen := False;
      for I := 0 to High(Answered) do
        Seen := Seen or (Answered[I] = Box);
      if Seen then Continue;
      Text := '';
      EnumChildWindows(Box, @FindBoxText, LPARAM(@Text));
      FMessages.Add(Utf8Of(Text));
      SetLength(Answered, Length(Answered) + 1);
      Answered[High(Answered)] := Box;
      PostMessageW(Box, WM_COMMAND, IDOK, 0);
    end;
    Settled := (Found.ScanWindow <> 0) and (DocumentOnDisk or (FMessages.Count > 0));
    if Settled and (SettledSince = 0) then SettledSince := Windows.GetTickCount;
    if (SettledSince <> 0) and (Windows.GetTickCount - SettledSince > 1500) then
    begin
      PostMessageW(Found.ScanWindow, WM_CLOSE, 0, 0);
      SettledSince := Windows.GetTickCount;
    end;
    Sleep(100);
  end;
end;

end.
