-- A discount share of a line of a sale stored row by row: one per line
-- (CMSEQ) and pattern (CMHPSQ); a share sent again replaces the one stored.
INSERT INTO F4105 (CMCMCD, CMBUUT, CMPOID, CMDATE, CMNUMB, CMSEQ, CMHPSQ, CMCUQY, CMCUAT, CMWORK,
    CMPGID, CMLADT)
VALUES (:CMCMCD, :CMBUUT, :CMPOID, :CMDATE, :CMNUMB, :CMSEQ, :CMHPSQ, :CMCUQY, :CMCUAT, :CMWORK,
    :CMPGID, CURRENT_TIMESTAMP)
ON CONFLICT (CMCMCD, CMBUUT, CMPOID, CMDATE, CMNUMB, CMSEQ, CMHPSQ) DO UPDATE SET
    CMCUQY = excluded.CMCUQY, CMCUAT = excluded.CMCUAT, CMWORK = excluded.CMWORK,
    CMPGID = excluded.CMPGID, CMLADT = excluded.CMLADT;
