-- A payment row booked after the sale (a cash receipt issued afterwards,
-- points saved afterwards) joins the stored payment rows of its sale. The
-- terminal sends every payment row of the restored bill, SSSEQ being the
-- stored row a row came from (0 for a row new to the bill). A row stored
-- already stays as it is: the same kind with the same approval number, or,
-- without an approval number, the same kind at the same SSSEQ. Any other row
-- is added after the sale's last row: a cash receipt never overwrites the
-- cash row it was issued for, and sending the rows again adds none of the
-- sale's rows nor an approved row a second time. Texts are not cut: a text
-- longer than its column fails the call.
INSERT INTO F4102 (SSCMCD, SSBUUT, SSPOID, SSDATE, SSNUMB, SSSEQ, SSSIFL, SSGUBN, SSKYTY, SSSYTY,
                   SSCARD1, SSCARD2, SSAMT, SSDCRT, SSSYDT, SSYUKI, SSHAKI, SSYINB, SSBACD,
                   SSMECD, SSMENM, SSBANM, SSDANB, SSADNB, SSMESU, SSBAR, SSOKJU, SSOKSA,
                   SSOKJA, SSSEQ1, SSWORK, SSPGID, SSLADT)
SELECT CAST(:SSCMCD AS VARCHAR), CAST(:SSBUUT AS VARCHAR), CAST(:SSPOID AS VARCHAR),
       CAST(:SSDATE AS VARCHAR), CAST(:SSNUMB AS INTEGER),
       COALESCE((SELECT MAX(s.SSSEQ) FROM F4102 s
                 WHERE s.SSCMCD = CAST(:SSCMCD AS VARCHAR) AND s.SSBUUT = CAST(:SSBUUT AS VARCHAR)
                   AND s.SSPOID = CAST(:SSPOID AS VARCHAR) AND s.SSDATE = CAST(:SSDATE AS VARCHAR)
                   AND s.SSNUMB = CAST(:SSNUMB AS INTEGER)), 0) + 1,
       CAST(:SSSIFL AS SMALLINT), CAST(:SSGUBN AS VARCHAR), CAST(:SSKYTY AS VARCHAR),
       CAST(:SSSYTY AS VARCHAR), CAST(:SSCARD1 AS VARCHAR), CAST(:SSCARD2 AS VARCHAR),
       CAST(:SSAMT AS INTEGER), CAST(:SSDCRT AS DOUBLE PRECISION), CAST(:SSSYDT AS VARCHAR),
       CAST(:SSYUKI AS VARCHAR), CAST(:SSHAKI AS INTEGER), CAST(:SSYINB AS VARCHAR),
       CAST(:SSBACD AS VARCHAR), CAST(:SSMECD AS VARCHAR), CAST(:SSMENM AS VARCHAR),
       CAST(:SSBANM AS VARCHAR), CAST(:SSDANB AS VARCHAR), CAST(:SSADNB AS VARCHAR),
       CAST(:SSMESU AS INTEGER), CAST(:SSBAR AS VARCHAR), CAST(:SSOKJU AS INTEGER),
       CAST(:SSOKSA AS INTEGER), CAST(:SSOKJA AS INTEGER), CAST(:SSSEQ1 AS INTEGER),
       CAST(:SSWORK AS VARCHAR), CAST(:SSPGID AS VARCHAR), CURRENT_TIMESTAMP
WHERE NOT EXISTS (
    SELECT 1 FROM F4102 o
    WHERE o.SSCMCD = CAST(:SSCMCD AS VARCHAR) AND o.SSBUUT = CAST(:SSBUUT AS VARCHAR)
      AND o.SSPOID = CAST(:SSPOID AS VARCHAR) AND o.SSDATE = CAST(:SSDATE AS VARCHAR)
      AND o.SSNUMB = CAST(:SSNUMB AS INTEGER) AND o.SSKYTY = CAST(:SSKYTY AS VARCHAR)
      AND ((COALESCE(CAST(:SSYINB AS VARCHAR), '') = ''
            AND COALESCE(o.SSYINB, '') = '' AND o.SSSEQ = CAST(:SSSEQ AS INTEGER))
        OR (COALESCE(CAST(:SSYINB AS VARCHAR), '') <> ''
            AND o.SSYINB = CAST(:SSYINB AS VARCHAR))));
