-- The lines of one sale kind over a date range, one row each, with the
-- member's name and the terminal and sale number as the remark.
SELECT SUBSTR(d.SDDATE, 1, 4) || '-' || SUBSTR(d.SDDATE, 5, 2) || '-' || SUBSTR(d.SDDATE, 7, 2) AS nalja,
       SUBSTR(h.SHTIME, 1, 2) || ':' || SUBSTR(h.SHTIME, 3, 2) AS sigan,
       d.SDITNB AS sditnb, COALESCE(i.IMNAME, '') AS itnb_name, d.SDQTY AS sdqty, d.SDPRC1 AS sdprc1,
       d.SDAMT AS sdamt, COALESCE(m.ABSNAM, '') AS adnb_name,
       d.SDPOID || '-' || CAST(d.SDNUMB AS VARCHAR(10)) AS bigo
FROM F4101 d
JOIN F4100 h ON h.SHCMCD = d.SDCMCD AND h.SHBUUT = d.SDBUUT AND h.SHPOID = d.SDPOID
            AND h.SHDATE = d.SDDATE AND h.SHNUMB = d.SDNUMB
LEFT JOIN F0200 i ON i.IMCMCD = d.SDCMCD AND i.IMBUUT = d.SDBUUT AND i.IMITNB = d.SDITNB
LEFT JOIN F0100 m ON m.ABCMCD = h.SHCMCD AND m.ABBUUT = h.SHBUUT AND m.ABADNB = h.SHADNB
WHERE d.SDCMCD = :a_cmcd AND d.SDBUUT = :a_buut AND d.SDDATE BETWEEN :a_stdt AND :a_eddt AND h.SHPNTY = :a_gubun
ORDER BY d.SDDATE, h.SHTIME, d.SDPOID, d.SDNUMB, d.SDSEQ;
