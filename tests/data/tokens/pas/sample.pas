unit Sample;

{$IFDEF FPC}{$MODE DELPHI}{$ENDIF}
{ A brace comment
  over two lines }

interface

type
  TItems = class(TObject)
  private
    FCount: Integer; // count
  public
    property Count: Integer read FCount write FCount default 0;
    property Items[Index: Integer]: string
      read GetItem { getter }
      write SetItem; stored
  end;

function Swap(Value: Word): Word; register; overload;

exports
  Swap index 1 name 'Swap',
  Other;

implementation

(* an ANSI comment { braces do not nest }
   and closed *) const Greeting = 'Grüße, it''s ' + #13#10 + #$0D;

function Swap(Value: Word): Word; assembler;
asm
  XCHG AL, AH { swap bytes
  } MOV CX, $FF (* two
  lines *)
  DB 'abc', 10
end;

procedure Numbers;
var Ränge: array[1..10] of Real;
begin
  X := 1.5e-3 + 2E10 - 3.0 * $1F div 7 mod 1e;
  Y := @@Z; if (X <> Y) and (X >= 1) then Writeln('unterminated
end;

end.
