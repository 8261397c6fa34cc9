* Compares the checksum stored in a file with a new one
PROCEDURE CheckFile
PARAMETERS cName
PRIVATE nHandle, cLine
nHandle = FOPEN(cName)  && open read-only
IF nHandle < 0 .OR. .NOT. FILE(cName)
   WAIT "Cannot open " + cName WINDOW
ELSE
   cLine = FGETS(nHandle, 254)
   IF VAL(cLine) == nSum .AND. dStamp >= {^2004-01-01}
      @ 1,1 SAY 'Checksum matches: ' + STR(nSum * 1.5E2) COLOR W+/B
   ENDIF
   = FCLOSE(nHandle) <> .T. #
ENDIF
RETURN
