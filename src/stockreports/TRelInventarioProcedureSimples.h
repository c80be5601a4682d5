#pragma once

#include "stockreports/RelatorioInventario.h"

#include "reportkit/ExportaRelatorioTxt.h"

#include <QStringList>

// The simple stock inventory, portrait: per product its opening and closing balance with unit
// cost and value (plain products, no rounding; a negative closing balance gives a negative
// value) and its shelf location in the report's stock, optionally grouped by class and by
// product group, with the negative-balance marks and the text export (header always, a row per
// printed product when the export is on).
//
// Created once and kept for the run; the caller writes Produtos' whole text each time (with or
// without the class and group columns), sets the parameters inicio, final, stok, CONSULTA, the
// captions and the switches, opens it and lays it out.
class TRelInventarioProcedureSimples : public RelatorioInventario {
public:
    TRelInventarioProcedureSimples(Transaction &TransZelva, TDados *dados = nullptr);
    ~TRelInventarioProcedureSimples();

    // ---- the caller's switches
    bool ColunaUnidade = true;
    bool AgruparClasse = false;
    bool AgruparGrupo = false;
    // The product column: "CODPUBLICO" or "CODIGOMM".
    QString CampoCodigo = QStringLiteral("CODIGOMM");

    ExportaRelatorioTxt Texto;

    // ---- set by the report at each run
    // "S": the location is PRODSTOK's free text, else LOCALIZAPROD's short code.
    QString tipolocalizacao;

    // The quantity mask for a stock's CASADECIMAL.
    static QString FormatoQuantidade(const QString &casaDecimal);
    QString CabecalhoTexto() const;

private:
    void montaLayout();
    void aplicaOpcoes();
    void preparaLinhas();
    QString local(int produto, int stok);

    std::unique_ptr<Query> m_local;
};
