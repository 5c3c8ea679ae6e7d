-- The table layout a store's terminals start with: one row per tile, floor
-- and table counted from 0.
SELECT TCFLNO AS FL_NO, TCTBNO AS TBL_NO, TCNAME AS TNAME, TCPOSX AS POSX, TCPOSY AS POSY,
       TCSIZX AS SIZEX, TCSIZY AS SIZEY, TCTYPE AS TYPE
  FROM HO_TBLCNF
 WHERE TCCMCD = :A_CMCD AND TCBUUT = :A_BUUT
 ORDER BY TCFLNO, TCTBNO;
