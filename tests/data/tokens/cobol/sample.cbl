000100* The sequence number area: columns 1 to 6 number the lines.
000200 IDENTIFICATION DIVISION.
000300* The indicator area: column 7, here blank.
000400 PROGRAM-ID. TARVEL-SAMPLE.
000500* Comment lines: an asterisk or a slash in column 7.
000600/ A slash also starts a new page in a listing.
000700* Debugging lines: a D in column 7.
000800D    DISPLAY "DEBUGGING" WS-TOTAL.
000900* The tag area: columns 73 and beyond.
001000 AUTHOR. TARVEL.                                                  SAMPLE01
001100* Area A identifiers: names that start in columns 8 to 11.
001200 DATA DIVISION.
001300 WORKING-STORAGE SECTION.
001400 01  WS-TOTAL        PIC S9(5)V99 VALUE ZERO.
001500 01  WS-TEXT         PIC X(80).
001600 01  WS-FLAG         PIC 9 VALUE 0.
001700     88 WS-DONE      VALUE 1.
001800* Preprocessor directives.
001900     COPY "SAMPLE.CPY".
002000 FD  IN-FILE LABEL RECORDS ARE STANDARD.
002100 PROCEDURE DIVISION.
002200 MAIN-PARA.
002300* Key words.
002400     MOVE SPACES TO WS-TEXT.
002500* Boolean constants.
002600     SET WS-DONE TO TRUE.
002700* Numbers.
002800     COMPUTE WS-TOTAL = 12345 + 0001.33E02 * .5 - 9.99.
002900* Strings: quoted, pseudo-text and figurative constants.
003000     DISPLAY 'IT''S DONE' X"41" HIGH-VALUES.
003100     REPLACE ==+00001== BY ==ONE==.
003200* Continued strings: the literal runs to column 72.
003300     MOVE "THIS LITERAL FILLS THE CODE AREA UP TO COLUMN 72 AND GO
003400-    "ES ON HERE" TO WS-TEXT.
003500     STOP RUN.
