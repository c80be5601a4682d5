// The rules a return line passes, whoever writes it: the product (controlled products only into
// their stocks, once per note where the company wants it, registered and active), the quantity,
// the lot of controlled products, and the consumption checks that keep a note from returning more
// than the attendance or the cost centre was issued. Kits, public codes and the barcode reader
// hand-off write their lines through the same rules.

#include "requests/TCad_Devolve.h"

#include "base/SilentAbort.h"
#include "core/Auditoria.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Decimal.h"
#include "data/Query.h"
#include "documento/LinhasDoDestino.h"
#include "documento/SaldoDocumento.h"

namespace {

using Kind = Prompter::Kind;

// Shared by checaPacienteProduto and checaQuantidade, so the patient limit reads the same whether
// the product or the quantity brought the refusal.
const QString kSuperiorPaciente =
    QStringLiteral("Não pode aceitar devolução em quantidade superior a dispensada\rpara o Paciente");

} // namespace

// Decides which balance governs the lines: with an attendance number on the note the patient
// checks apply, without one the cost centre checks do. A closed or empty header counts as no
// attendance.
bool TCad_Devolve::atendimentoAtivo() const
{
    return DEV1.active() && !DEV1.isEmpty() && InteiroDoCampo(DEV1.fieldByName("CODIGOINT")) != 0;
}

// Type "9" is exempt from the balance checks on product and quantity, and validaLote gives no
// warning for it. checaContaPaciente does not ask for the type, so that check still applies.
bool TCad_Devolve::tipoAjuste() const
{
    return campoCabecalho("TIPODEV") == u"9";
}

// Runs its tests in a fixed order: controlled stock, repeated product, registration, active flag,
// then the balances. Only a product that passes them all gets its name, type and unit copied into
// the line. The code after each recusa counts on it not returning, since the name is read from the
// row right after the test that the row exists.
void TCad_Devolve::validaProduto(Field &f)
{
    // A blank product is let through unchecked, so clearing the column raises no message.
    if (f.isNull() || f.asString().trimmed().isEmpty())
        return;
    const qint64 produto = InteiroDoCampo(f);
    Query q(transZelva());
    // The inner join to MEDIDAS means a product whose COD_EMBALAGEM matches no unit yields no row,
    // and it is then reported as not registered.
    q.setSql(QStringLiteral("SELECT PRODUTOS.A_NOME, PRODUTOS.ATIVO, PRODUTOS.CONTROLADO, PRODUTOS.TIPO, MEDIDAS.NOME\n"
                            "FROM PRODUTOS\n"
                            "JOIN MEDIDAS ON PRODUTOS.COD_EMBALAGEM = MEDIDAS.UNIDADE\n"
                            "WHERE PRODUTOS.NUMERO = :PRODUTO"));
    q.setParam(QStringLiteral("PRODUTO"), produto);
    q.open();
    const bool existe = !q.eof();

    // The rule is on as soon as one of the two parameters is filled. With xERDC "5" and xERDC2
    // "7", a controlled product passes in stock 5 or 7 and is refused in stock 3; with both blank
    // it passes in each stock. existe is tested first because the CONTROLADO column can only be
    // read from a found row.
    if ((!xERDC.isEmpty() || !xERDC2.isEmpty()) && existe && q.field(2).asString().trimmed() == u"S"
        && Estoque != xERDC && Estoque != xERDC2)
        recusa(Kind::Warning, QStringLiteral("Só pode receber devolução de controlado\rno estoque ") + xERDC
                                  + QStringLiteral(" ou ") + xERDC2 + QStringLiteral("\rDuvidas procure o farmaceutico\r"
                                                                                     "Parametro: ERDC e ERDC2"));

    const QString pedido = campoCabecalho("PEDIDO");
    // Repeated products are looked for only when doisitemdev is not "S" and the note has no
    // request, blank and "0" both meaning none. A note that came from a request may therefore hold
    // the same product on several lines.
    if (doisitemdev != u"S" && (pedido.isEmpty() || pedido == u"0")) {
        Query r(transZelva());
        // The current SEQUENCIA is left out so that typing the same product again on its own line
        // does not count as a repetition.
        r.setSql(QStringLiteral("SELECT FIRST 1 SEQUENCIA FROM DEV2\n"
                                "WHERE CODDEV = :CODDEV AND NUMERO = :PRODUTO AND SEQUENCIA <> :SEQUENCIA"));
        r.setParam(QStringLiteral("CODDEV"), InteiroDoCampo(DEV1.fieldByName("NUMERO")));
        r.setParam(QStringLiteral("PRODUTO"), produto);
        r.setParam(QStringLiteral("SEQUENCIA"), InteiroDoCampo(DEV2.fieldByName("SEQUENCIA")));
        const QVariant repetida = r.singleValue();
        if (repetida.isValid() && !repetida.isNull()) {
            Prompter::current().warning(QStringLiteral("Produto já foi lançado para esta devolução."));
            // The pending line has to be dropped before the cursor can move to the one that
            // already holds the product. The user has had the warning by then, so the exception
            // only stops the entry. IncluiLinha allows for this cancel in its catch block.
            DEV2.cancel();
            DEV2.locate(QStringLiteral("SEQUENCIA"), repetida);
            throw SilentAbort();
        }
    }

    if (!existe)
        recusa(Kind::Error, QStringLiteral("Produto não Cadastrado!\rCodigo:") + QString::number(produto));
    const QString nome = q.field(0).asString().trimmed();
    // Whatever is not exactly "S" after trimming counts as inactive.
    if (q.field(1).asString().trimmed() != u"S")
        recusa(Kind::Information, QStringLiteral("Produto: ") + QString::number(produto) + QStringLiteral(" - ") + nome
                                      + QStringLiteral(" encontra-se desativado.\rDúvidas, entre em contato com o "
                                                       "setor\rdo Estoque"));
    // The balances are checked on the product too, because a quantity may already be in the line
    // when the product is entered or changed. Each of the two calls returns at once when the note
    // is of the other kind.
    checaPacienteProduto(produto);
    checaCentroCustoProduto(produto);
    // The descriptive columns are written only while the line is open for editing; validating a
    // line at rest changes nothing in it.
    if (DEV2.isEditing()) {
        DEV2.fieldByName("A_NOME").setValue(nome);
        DEV2.fieldByName("TIPO").setValue(q.field(3).value());
        DEV2.fieldByName("NOMEMEDIDA").setValue(q.field(4).asString().trimmed());
    }
}

// Patient side of the product check. It does nothing without an attendance, with xchecasaida set
// to "N", or for an adjustment, and otherwise compares the line's current quantity with the
// balance for the header's TRATAMENTO.
void TCad_Devolve::checaPacienteProduto(qint64 produto)
{
    if (!atendimentoAtivo() || xchecasaida == u"N" || tipoAjuste())
        return;
    const Decimal saldo = saldoPaciente(produto, int(InteiroDoCampo(DEV1.fieldByName("TRATAMENTO"))));
    // Zero needs its own test: with the quantity still at 0 the comparison below would be 0 < 0
    // and let the product in. A negative balance is caught below, as -2 < 1.
    if (saldo == Decimal())
        recusa(Kind::Error, QStringLiteral("Não pode devolver. O Saldo Saida-Devolucao=0"));
    if (saldo < DEV2.fieldByName("QUANTIDADE").asDecimal())
        recusa(Kind::Error, kSuperiorPaciente);
}

// The admission date is looked up from the note's own CODIGOINT, not taken from the attendance
// data held for display, so the result follows the note even when the two differ.
Decimal TCad_Devolve::saldoPaciente(qint64 produto, int tratamento)
{
    const qint64 atendimento = InteiroDoCampo(DEV1.fieldByName("CODIGOINT"));
    return SaldoDocumento::ConsumoDoPaciente(transZelva(), atendimento, produto, tratamento,
                                             LeAtendimento(atendimento).admissao);
}

Decimal TCad_Devolve::saldoCentroCusto(qint64 produto)
{
    // Up to the note's own date; the attendance the screen happened to load last has nothing to
    // do with a ward's return.
    return SaldoDocumento::ConsumoDoCentroDeCustoAte(transZelva(), InteiroDoCampo(DEV1.fieldByName("CCUSTO")), produto,
                                                     Estoque.toInt(), DEV1.fieldByName("DATA").asDate());
}

// Ward side of the product check, for new lines only. The parameter must be exactly "S" here,
// whereas checaQuantidade checks the ward's balance for each value other than "N".
void TCad_Devolve::checaCentroCustoProduto(qint64 produto)
{
    if (DEV2.state() != Dataset::State::Insert || atendimentoAtivo() || xchecasaidacc != u"S" || tipoAjuste())
        return;
    const qint64 ccusto = InteiroDoCampo(DEV1.fieldByName("CCUSTO"));
    // Without a cost centre there is no balance to compare with, so the product is accepted.
    if (ccusto == 0)
        return;
    const Decimal saldo = saldoCentroCusto(produto);
    const QString inicio = QStringLiteral("Não pode devolver para o Estoque ") + campoCabecalho("STOK") + u'\r';
    if (saldo.isZero())
        recusa(Kind::Error, inicio + QStringLiteral("O Saldo: (Saida-Devolucao) = 0"));
    if (DEV2.fieldByName("QUANTIDADE").asDecimal() > saldo)
        recusa(Kind::Error, inicio + QStringLiteral("quantidade superior a dispensada para o centro de custo ")
                                + QString::number(ccusto));
}

// The range holds for each quantity that is not null; the balance check after it can be switched
// off. Both ends are included: 0,0001 and 999999 pass, 0 and 999999,0001 do not.
void TCad_Devolve::validaQuantidade(Field &f)
{
    if (f.isNull())
        return;
    const Decimal quantidade = f.asDecimal();
    if (quantidade < Decimal::fromRaw(1) || quantidade > Decimal(999999))
        recusa(Kind::Warning, QStringLiteral("A quantidade deve estar entre 0,0001 e 999999"));
    // Waives only the comparison with the balance. The range above has been enforced by this
    // point.
    if (m_semChecaQuantidade)
        return;
    checaQuantidade(quantidade);
}

// Takes the patient branch or the ward branch, never both. The balance is what was issued less
// what was returned, so an edited line must have its former quantity, qtde_antiga, added back
// before the new one is compared.
void TCad_Devolve::checaQuantidade(Decimal quantidade)
{
    const qint64 produto = InteiroDoCampo(DEV2.fieldByName("NUMERO"));
    // With no product yet there is nothing to look up; validaProduto compares the quantity later,
    // when the product comes in.
    if (produto == 0 || tipoAjuste())
        return;
    const bool nova = DEV2.state() == Dataset::State::Insert;
    if (atendimentoAtivo()) {
        if (xchecasaida == u"N")
            return;
        const Decimal saldo = saldoPaciente(produto, TratamentoDoPedido);
        // On an edited line with a balance of 6 and a former quantity of 4, up to 10 may be
        // entered and 11 is refused. On a new line with the same balance the limit is 6.
        if ((nova ? saldo : saldo + qtde_antiga) < quantidade)
            recusa(Kind::Error, kSuperiorPaciente);
        return;
    }
    const qint64 ccusto = InteiroDoCampo(DEV1.fieldByName("CCUSTO"));
    if (ccusto == 0 || xchecasaidacc == u"N")
        return;
    if (quantidade > saldoCentroCusto(produto) + qtde_antiga)
        recusa(Kind::Error, QStringLiteral("Não pode devolver para o Estoque ") + campoCabecalho("STOK")
                                + QStringLiteral("\rquantidade superior a dispensada para o centro de custo ")
                                + QString::number(ccusto));
}

// Acts on a blank value only, and only when LoteVal is "S". It warns without refusing, so the line
// can still be saved after the message.
void TCad_Devolve::validaLote(Field &f)
{
    if (LoteVal != u"S" || !(f.isNull() || f.asString().trimmed().isEmpty()))
        return;
    const QString tipo = campoCabecalho("TIPODEV");
    // A note with no type chosen yet, or an adjustment, gets no warning.
    if (tipo.isEmpty() || tipo == u"9")
        return;
    Query q(transZelva());
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE NUMERO = :PRODUTO\n"
                            "AND (CONTROLADO = 'S' OR ANTIBIOTICO = 'S')"));
    q.setParam(QStringLiteral("PRODUTO"), InteiroDoCampo(DEV2.fieldByName("NUMERO")));
    if (q.singleValue().toInt() > 0)
        Prompter::current().warning(QStringLiteral("Lote/Validade obrigatória para produtos Controlados ou Antibióticos."));
}

// Last check before a line is written. PreencheLinha can waive it through m_semRegrasLinha;
// otherwise it applies to notes with an attendance on installations where "cpscheca" is "S", the
// default being "N".
void TCad_Devolve::antesGravarLinha(Dataset &d)
{
    if (m_semRegrasLinha)
        return;
    if (iniMain(false, "cpscheca", QStringLiteral("N")) == u"S" && atendimentoAtivo())
        checaContaPaciente(d);
}

// Compares the line with the patient's account through two stored procedures, one for what was
// consumed and one for what was returned. With 10 consumed and 4 returned, a line of 6 passes and
// one of 7 is refused.
void TCad_Devolve::checaContaPaciente(Dataset &d)
{
    const qint64 atendimento = InteiroDoCampo(DEV1.fieldByName("CODIGOINT"));
    const qint64 produto = InteiroDoCampo(d.fieldByName("NUMERO"));
    Query c1(transZelva());
    c1.setSql(QStringLiteral("SELECT QTDE FROM CONSUMOPAC1(:ATENDIMENTO, :PRODUTO)"));
    c1.setParam(QStringLiteral("ATENDIMENTO"), atendimento);
    c1.setParam(QStringLiteral("PRODUTO"), produto);
    const Decimal consumido = Convert::toDecimal(c1.singleValue());
    Query c2(transZelva());
    c2.setSql(QStringLiteral("SELECT QTDE FROM CONSUMOPAC2(:ATENDIMENTO, :PRODUTO, :SEQUENCIA)"));
    c2.setParam(QStringLiteral("ATENDIMENTO"), atendimento);
    c2.setParam(QStringLiteral("PRODUTO"), produto);
    c2.setParam(QStringLiteral("SEQUENCIA"), InteiroDoCampo(d.fieldByName("SEQUENCIA")));
    const Decimal devolvido = Convert::toDecimal(c2.singleValue());
    // Consumption below one whole unit is treated as no issue at all, and gets its own message
    // before the subtraction is tried.
    if (consumido < Decimal(1))
        recusa(Kind::Error, QStringLiteral("Impossível realizar a devolução. Nenhuma saída realizada para a conta do "
                                           "paciente"));
    if (consumido - devolvido < d.fieldByName("QUANTIDADE").asDecimal())
        recusa(Kind::Error, QStringLiteral("Impossível realizar a devolução. Material com saldo negativo para a conta "
                                           "do paciente"));
}

// ---------------------------------------------------------------- writers of lines

void TCad_Devolve::IncluiLinha(qint64 produto, Decimal quantidade, const QString &codigoBarra, const QString &lote,
                               const QDate &validade)
{
    // NUMERO goes in before QUANTIDADE because checaQuantidade does nothing while the line has no
    // product. The line is appended and posted here in one go, so the caller finds it either saved
    // or given up.
    DEV2.append();
    try {
        // The code is trimmed and cut to 14 characters, and the lot further down to 15; longer
        // text loses its end without a message.
        if (!codigoBarra.isEmpty())
            DEV2.fieldByName("CODIGOBARRA").setValue(codigoBarra.trimmed().left(14));
        DEV2.fieldByName("NUMERO").setValue(produto);
        // A quantity the new line already shows is not written a second time.
        if (quantidade != DEV2.fieldByName("QUANTIDADE").asDecimal())
            DEV2.fieldByName("QUANTIDADE").setAsDecimal(quantidade);
        if (!lote.trimmed().isEmpty())
            DEV2.fieldByName("LOTE").setValue(lote.trimmed().left(15));
        if (validade.isValid())
            DEV2.fieldByName("VALIDADE").setValue(QDateTime(validade, QTime(0, 0)));
        DEV2.post();
    } catch (...) {
        // The line may be closed by now: validaProduto cancels it itself when it finds the product
        // repeated. Cancelling only an open line leaves the cursor on the line it located.
        if (DEV2.isEditing())
            DEV2.cancel();
        // Passed on so that a caller writing several lines stops at the first refusal.
        throw;
    }
}

// A reading without a quantity counts as one unit.
void TCad_Devolve::IncluiLinhaLida(const LinhaLida &linha)
{
    IncluiLinha(linha.produto, linha.quantidade.value_or(Decimal(1)), linha.codigoBarra, linha.lote, linha.validade);
}

namespace {

// Holds the product column and the order in one place for the four methods that use it. Lines of
// one product stand together, in SEQUENCIA order.
LinhasDoDestino linhasDaNota(Dataset &dev2)
{
    return {dev2, QStringLiteral("NUMERO"), QStringLiteral("ORDER BY DEV2.NUMERO, DEV2.SEQUENCIA")};
}

} // namespace

std::vector<LinhaDocumento> TCad_Devolve::LinhasPorProduto()
{
    return linhasDaNota(DEV2).PorProduto();
}

std::optional<LinhaDocumento> TCad_Devolve::PrimeiraLinhaDoProduto(qint64 produto)
{
    return linhasDaNota(DEV2).PrimeiraDoProduto(produto);
}

// regrasDaLinha set to false waives antesGravarLinha for this one call. The product and quantity
// validations are not touched by the flag.
void TCad_Devolve::PreencheLinha(qint64 sequencia, const LinhaLida &lida, bool regrasDaLinha)
{
    m_semRegrasLinha = !regrasDaLinha;
    // Puts the flag back to false, its resting value, on the way out, also when Preenche throws.
    // Left set, it would waive the account check for the lines saved afterwards.
    struct Restaura {
        bool &b;
        ~Restaura() { b = false; }
    } restaura{m_semRegrasLinha};
    linhasDaNota(DEV2).Preenche(sequencia, lida);
}

// fica is what stays on the line; the rest comes back through the callback and is added by
// IncluiLinhaLida, so it meets the same rules as a line read on its own.
void TCad_Devolve::DivideLinha(qint64 sequencia, Decimal fica, const LinhaLida &lida)
{
    linhasDaNota(DEV2).Divide(sequencia, fica, lida, [this](const LinhaLida &resto) { IncluiLinhaLida(resto); });
}

qint64 TCad_Devolve::ProdutoPorCodPublico(const QString &codigo)
{
    // The leading :: is needed to reach the free function, which the method of the same name would
    // otherwise hide.
    return ::ProdutoPorCodPublico(transZelva(), codigo);
}

// Writes one line per kit item and repetition: 2 kits of 3 items try 6 lines. The items are read
// once, before the loop. A refused item ends the whole loop through the exception, and the lines
// posted before it stay in the note.
void TCad_Devolve::IncluiItensKit(int kit, int vezes)
{
    if (!SaldoDocumento::QuantidadeDeKitsValida(vezes))
        return;
    const QList<ItemDeKit> itens = ItensDeKit(transFatura(), kit);
    for (int i = 0; i < vezes; ++i)
        for (const ItemDeKit &item : itens)
            IncluiLinha(item.produto, item.quantidade);
}

// Turns a column name into an ORDER BY clause. A_NOME and NOMEMEDIDA come from other tables and
// need their own clauses. Other names must exist as fields of DEV2 before they are joined into the
// SQL; TIPO and unknown names fall back to SEQUENCIA.
QString TCad_Devolve::OrdenaItens(const QString &campo)
{
    const QString c = campo.toUpper();
    QString ordem;
    if (c == u"A_NOME")
        ordem = QStringLiteral("ORDER BY PRODUTOS.A_NOME");
    else if (c == u"NOMEMEDIDA")
        ordem = QStringLiteral("ORDER BY MEDIDAS.NOME");
    else if (DEV2.findField(c) && c != u"TIPO")
        ordem = QStringLiteral("ORDER BY DEV2.") + c;
    else
        ordem = QStringLiteral("ORDER BY DEV2.SEQUENCIA");
    return AlternaOrdem(DEV2, ordem, m_itensDescendente);
}

// Saves the line on leaving the grid only if it has both product and quantity. A half-filled line
// stays open, so the user can come back to it.
void TCad_Devolve::SaiDaGrade()
{
    if (!DEV2.active() || !DEV2.isEditing())
        return;
    if (!DEV2.fieldByName("NUMERO").isNull() && !DEV2.fieldByName("QUANTIDADE").isNull())
        DEV2.post();
}

// ---------------------------------------------------------------- barcode reader hand-off

void TCad_Devolve::ExibeLeitor(const QString &prompt)
{
    if (!MostraCaptura)
        return;
    PromptLeitor = prompt;
    // The timer has to run before the dialog opens, because its ticks call CodigodeBarra while
    // MostraCaptura is still busy.
    if (LigaTimerCodigoBarra)
        LigaTimerCodigoBarra(true);
    // Whatever the dialog left pending goes with it: a later opening starts clean.
    struct Fim {
        TCad_Devolve *d;
        ~Fim()
        {
            if (d->LigaTimerCodigoBarra)
                d->LigaTimerCodigoBarra(false);
            d->m_dados.CodigoMM = 0;
            d->m_dados.CodigoKit = 0;
            d->m_dados.CodigoBarra = 0;
        }
    } fim{this};
    MostraCaptura(prompt);
}

// Called on each timer tick while the reader is open. It takes the product or kit code left in
// m_dados and writes the lines; with both at zero the tick does nothing.
void TCad_Devolve::CodigodeBarra()
{
    const QString codigoBarra = QString::number(qint64(m_dados.CodigoBarra));
    if (m_dados.CodigoMM > 0) {
        const qint64 produto = m_dados.CodigoMM;
        // Cleared before the line is written: a refusal leaves by exception, and a code still in
        // place would be tried again on the next tick. The kit below does the same.
        m_dados.CodigoMM = 0;
        IncluiLinha(produto, 1, codigoBarra);
        // With the prompt "Passe o Leitor" the dialog stays open for more readings; with another
        // text it closes after the first product saved.
        if (PromptLeitor != u"Passe o Leitor" && FechaCaptura)
            FechaCaptura();
    }
    if (m_dados.CodigoKit > 0) {
        const int kit = m_dados.CodigoKit;
        m_dados.CodigoKit = 0;
        for (const ItemDeKit &item : ItensDeKit(transFatura(), kit))
            IncluiLinha(item.produto, item.quantidade, codigoBarra);
    }
}

// ---------------------------------------------------------------- line audit

QString TCad_Devolve::TextoAuditoriaLinha()
{
    // No lines gives an empty text, which AuditoriaLinha takes as nothing to show.
    if (!DEV2.active() || DEV2.isEmpty())
        return {};
    auto t = [this](const char *campo) {
        const Field &f = DEV2.fieldByName(QLatin1String(campo));
        return f.isNull() ? QString() : f.asString().trimmed();
    };
    auto quando = [this](const char *campo) {
        const Field &f = DEV2.fieldByName(QLatin1String(campo));
        return f.isNull() ? QString() : f.asDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    };
    // Returns a blank pair for an unknown user. The left join keeps a user who has no department,
    // with only the name filled.
    auto usuarioDepto = [this](const QString &codigo) -> std::pair<QString, QString> {
        Query q(transFatura());
        q.setSql(QStringLiteral("SELECT USUARIOS.A_NOME, DEPTO.NOME FROM USUARIOS\n"
                                "LEFT JOIN DEPTO ON DEPTO.DEPTO = USUARIOS.DEPTO\n"
                                "WHERE USUARIOS.CODIGO = :CODIGO"));
        q.setParam(QStringLiteral("CODIGO"), codigo.toInt());
        q.open();
        if (q.eof())
            return {};
        return {q.field(0).asString().trimmed(), q.field(1).asString().trimmed()};
    };
    const QString user1 = t("USER1"), user2 = t("USER2");
    // One author's lines: who, department and when; the workstation; the version (without its line break).
    struct Bloco {
        QString quem, ip, versao;
    };
    // Workstation and version come back empty, title included, when the line has none recorded, so
    // the message has no titles without a value.
    auto bloco = [&](const QString &titulo, const QString &codigo, const char *data, const QString &tituloData,
                     const char *ip, const QString &tituloIp, const char *versao, const QString &tituloVersao) {
        const auto [nome, depto] = usuarioDepto(codigo);
        return Bloco{titulo + codigo + QStringLiteral(" - ") + nome + QStringLiteral("\rDepartamento do Usuário: ") + depto
                         + u'\r' + tituloData + quando(data) + u'\r',
                     t(ip).isEmpty() ? QString() : tituloIp + t(ip) + u'\r',
                     t(versao).isEmpty() ? QString() : tituloVersao + t(versao)};
    };
    const QString rastreio = QStringLiteral("\r\rRastreabilidade: ") + t("CODIGOBARRA");
    // A second user means the line was changed after its creation, and the text then carries both
    // blocks.
    if (!user2.isEmpty()) {
        const Bloco inclusao = bloco(QStringLiteral("Responsável pela inclusão/Geração: "), user1, "DATA1",
                                     QStringLiteral("Data da inclusão: "), "IP", QStringLiteral("Ip da máquina de inclusao:"),
                                     "VERSAO", QStringLiteral("Versão na inclusao:"));
        const Bloco alteracao = bloco(QStringLiteral("\rResponsável pela ultima alteração: "), user2, "DATA2",
                                      QStringLiteral("Data da alteração: "), "IP1",
                                      QStringLiteral("Ip da máquina da alteração:"), "VERSAO1",
                                      QStringLiteral("Versão na alteração:"));
        // If the creator's code finds no name, the creator's lines are dropped, while the
        // workstation and version of the creation still appear.
        const QString criador = usuarioDepto(user1).first.isEmpty() ? QString() : inclusao.quem;
        return criador + inclusao.ip + (inclusao.versao.isEmpty() ? QString() : inclusao.versao + u'\r') + alteracao.quem
               + alteracao.ip + alteracao.versao + rastreio;
    }
    // "0" counts as no author, the same as blank, and leads to the closing message.
    if (!user1.isEmpty() && user1 != u"0") {
        const Bloco inclusao = bloco(QStringLiteral("Responsável pela inclusão: "), user1, "DATA1",
                                     QStringLiteral("Data da inclusão: "), "IP", QStringLiteral("Ip da máquina da inclusao:"),
                                     "VERSAO", QStringLiteral("Versão na inclusao:"));
        return inclusao.quem + inclusao.ip + inclusao.versao + rastreio;
    }
    return QStringLiteral("Nenhuma Informação Disponível sobre autoria da informação");
}

void TCad_Devolve::AuditoriaLinha()
{
    const QString texto = TextoAuditoriaLinha();
    if (!texto.isEmpty())
        Prompter::current().information(texto);
}
