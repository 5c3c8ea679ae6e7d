-- The details of a table reservation, named by its terminal, day and number.
UPDATE F4104
SET OBJUMU = :edt_Customername, OBTEL = :edt_Contact, OBJBDT = :date_Takeover, OBJBTM = :time_Takeover,
    OBYEDT = :date_Reservation, OBYETM = :time_Reservation, OBCNT = :edt_Number,
    OBFLAG = :check_Ai, OBYTNB = :combo_Reservation, OBBIGO = :memo_Memo,
    OBYMSG = :combo_Alum, OBWORK = :WORK, OBPGID = :PGID, OBLADT = CURRENT_TIMESTAMP
WHERE OBCMCD = :COMPCODE AND OBBUUT = :STORECODE AND OBPOID = :PosID AND OBDATE = :date AND OBNUMB = :Edit1
  AND OBJUGU = 'R';
