-- A new table reservation (F4104 kind 'R') under the next number of the
-- terminal's day OBDATE ("yyyymmdd"). The values are cast so that the server
-- knows their types in the select list (no length: nothing is cut).
INSERT INTO F4104 (OBCMCD, OBBUUT, OBPOID, OBDATE, OBNUMB, OBJUMU, OBTEL, OBJBDT, OBJBTM, OBYEDT, OBYETM,
                   OBCNT, OBFLAG, OBYTNB, OBBIGO, OBYMSG, OBJUGU, OBEDFL, OBWORK, OBPGID, OBLADT)
SELECT CAST(:COMPCODE AS VARCHAR), CAST(:STORECODE AS VARCHAR), CAST(:PosID AS VARCHAR), CAST(:OBDATE AS VARCHAR),
       COALESCE(MAX(n.OBNUMB), 0) + 1, CAST(:edt_Customername AS VARCHAR), CAST(:edt_Contact AS VARCHAR),
       CAST(:date_Takeover AS VARCHAR), CAST(:time_Takeover AS VARCHAR), CAST(:date_Reservation AS VARCHAR),
       CAST(:time_Reservation AS VARCHAR), CAST(:edt_Number AS SMALLINT), CAST(:check_Ai AS SMALLINT),
       CAST(:combo_Reservation AS VARCHAR), CAST(:memo_Memo AS VARCHAR), CAST(:combo_Alum AS SMALLINT), 'R', 0,
       CAST(:WORK AS VARCHAR), CAST(:PGID AS VARCHAR), CURRENT_TIMESTAMP
FROM (SELECT OBNUMB FROM F4104
      WHERE OBCMCD = :COMPCODE AND OBBUUT = :STORECODE AND OBPOID = :PosID AND OBDATE = :OBDATE) n;
