-- Cancels a table reservation, named by its terminal, day and number: the row
-- stays, marked cancelled, and leaves the list.
UPDATE F4104
SET OBEDFL = 1, OBWORK = :WORK, OBPGID = :PGID, OBLADT = CURRENT_TIMESTAMP
WHERE OBCMCD = :COMPCODE AND OBBUUT = :STORECODE AND OBPOID = :PosID AND OBDATE = :date AND OBNUMB = :Edit1
  AND OBJUGU = 'R';
