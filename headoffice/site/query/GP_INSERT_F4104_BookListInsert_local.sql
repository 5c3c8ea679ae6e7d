-- A new table reservation (F4104 kind 'R') under the next number of the
-- terminal's day OBDATE ("yyyymmdd").
INSERT INTO F4104 (OBCMCD, OBBUUT, OBPOID, OBDATE, OBNUMB, OBJUMU, OBTEL, OBJBDT, OBJBTM, OBYEDT, OBYETM,
                   OBCNT, OBFLAG, OBYTNB, OBBIGO, OBYMSG, OBJUGU, OBEDFL, OBWORK, OBPGID, OBLADT)
SELECT :COMPCODE, :STORECODE, :PosID, :OBDATE, COALESCE(MAX(n.OBNUMB), 0) + 1, :edt_Customername, :edt_Contact,
       :date_Takeover, :time_Takeover, :date_Reservation, :time_Reservation, :edt_Number,
       :check_Ai, :combo_Reservation, :memo_Memo, :combo_Alum, 'R', 0, :WORK, :PGID,
       CURRENT_TIMESTAMP
FROM (SELECT OBNUMB FROM F4104
      WHERE OBCMCD = :COMPCODE AND OBBUUT = :STORECODE AND OBPOID = :PosID AND OBDATE = :OBDATE) n;
