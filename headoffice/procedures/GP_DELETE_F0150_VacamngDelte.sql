-- Deletes a staff member's day off of one day booked under one unit.
DELETE FROM F0150
WHERE EICMCD = :COMPCODE AND EIBUUT = :STORECODE AND EIDATE = :date AND EIADNB = :adnb AND EIKUNT = :KUNT;
