-- The next free item code of the company for an item made at the terminal:
-- one above the highest code made only of digits, six digits, passing over
-- 700000-799999 (kept for the head office's own items). Returned as IMITTY.
-- A_KIND (the item kind) is accepted; every kind shares the numbering.
SELECT SUBSTR('000000' || CAST(n AS VARCHAR(6)), LENGTH(CAST(n AS VARCHAR(6))) + 1, 6) AS IMITTY
FROM (
    SELECT CASE WHEN m + 1 BETWEEN 700000 AND 799999 THEN 800000 ELSE m + 1 END AS n
    FROM (
        SELECT COALESCE(MAX(CAST(IMITNB AS INTEGER)), 0) AS m
        FROM F0200
        WHERE IMCMCD = :A_CMCD AND IMITNB <> ''
          AND LENGTH(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(
                  IMITNB, '0', ''), '1', ''), '2', ''), '3', ''), '4', ''), '5', ''), '6', ''), '7', ''), '8', ''),
                  '9', '')) = 0
    ) highest
) next_code;
