-- The demo items' take-out prices (imtprc): 500 won less than the shop price,
-- as cafés give for a cup taken away; never 0, so that a line switched to
-- take-out (where the terminal's settings turn take-out on) is not given away.
UPDATE F0200 SET imtprc = CASE WHEN IMPRC1 >= 1000 THEN IMPRC1 - 500 ELSE IMPRC1 END
WHERE IMCMCD = '9999' AND IMBUUT = '9999' AND COALESCE(imtprc, 0) = 0;
