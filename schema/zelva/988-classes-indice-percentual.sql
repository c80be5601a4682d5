/*
 * A class's selling index ("% s/CMU Valor Venda") is a percentage of the average unit cost,
 * shown with two decimals: 12,5 % must be stored as typed, which a whole-number column refused.
 */
ALTER TABLE CLASSES ALTER COLUMN INDICE TYPE DOUBLE PRECISION;
