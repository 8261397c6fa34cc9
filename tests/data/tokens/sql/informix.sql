{ An Informix comment in braces }
{ over
  two lines }
DEFINE total INT;
LET total = total / 2; /* two symbols */
FOREACH SELECT COUNT(*) INTO total FROM t @ x END FOREACH;
SELECT TODAY, MDY(1, 2, 2020) FROM systables;
