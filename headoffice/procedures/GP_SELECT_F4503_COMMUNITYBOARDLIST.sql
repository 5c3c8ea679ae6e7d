-- The notice board of a store: the posts addressed to it, newest thread
-- first, each first post before its replies; at most A_RCNT. The writer's
-- password never leaves the head office. (A_DATE, the terminal's day, does
-- not limit the list: a terminal whose clock is behind still sees new posts.)
SELECT p.CBNUMB,
       CASE WHEN p.CBSEQ = 0 THEN p.CBTITL ELSE '  └ ' || p.CBTITL END AS CBTITL,
       p.CBWRER,
       SUBSTR(p.CBDATE, 1, 4) || '-' || SUBSTR(p.CBDATE, 5, 2) || '-' || SUBSTR(p.CBDATE, 7, 2) AS CBDATE,
       p.CBTITL AS ori_title, p.CBCONT, p.CBGUBN AS cbgubn, COALESCE(p.CBROUTE, '') AS cbroute,
       p.CBCMCD AS cbcmcd, p.CBNUMB AS cbnumb, p.CBSEQ AS cbseq, p.CBADNB AS cbadnb
FROM F4503 p
WHERE p.CBCMCD = :A_CMCD
  AND EXISTS (SELECT 1 FROM F4504 b
              WHERE b.BCCMCD = p.CBCMCD AND b.BCNUMB = p.CBNUMB AND b.BCSEQ = p.CBSEQ AND b.BCBUUT = :A_BUUT)
ORDER BY p.CBNUMB DESC, p.CBSEQ
LIMIT CAST(:A_RCNT AS INTEGER);
