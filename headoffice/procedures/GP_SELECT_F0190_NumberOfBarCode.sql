-- Draws the next number of a barcode group for a company and year: 1 for the
-- first, then one more at every call.
INSERT INTO F0190 (BNCMCD, BNBARGR, BNYEAR, BNNUMB) VALUES (:a_cmcd, :a_bargr, :a_year, 1)
ON CONFLICT (BNCMCD, BNBARGR, BNYEAR) DO UPDATE SET BNNUMB = F0190.BNNUMB + 1;
SELECT BNNUMB AS lnumb FROM F0190 WHERE BNCMCD = :a_cmcd AND BNBARGR = :a_bargr AND BNYEAR = :a_year;
