#pragma once

class TCad_Pedido;
class TDados;

// The quotation screen's "Verificar Consistência dos Dados": for the products of the quotation's
// lines, from the selected line to the last, and for the running stock, it deletes the entry
// lines whose entry document is missing, gives exit lines the cost centre and date of their exit
// document, and rewrites the product row's movement totals of stocks 1 to 4 from the database
// procedure MOVIMENTOTOTAL. It is the one place of purchasing that writes stock movements, so it
// asks first, naming what it will change.
//
// Every write is committed as soon as it is made: an error ends the check and what was repaired
// before stays repaired. A product whose totals cannot be written is passed over.
//
//   ConsistenciaCotacao(cotacao, dados).Verifica();
class ConsistenciaCotacao {
public:
    ConsistenciaCotacao(TCad_Pedido &cotacao, TDados &dados);
    void Verifica();

private:
    void verificaProduto(qint64 produto);

    TCad_Pedido &m_cot;
    TDados &m_dados;
};
