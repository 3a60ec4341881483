class HaxeMovie {
    static function main() {
        var square = new flash.display.Shape();
        square.graphics.beginFill(0xCC3333);
        square.graphics.drawRect(20, 20, 60, 60);
        square.graphics.endFill();
        flash.Lib.current.addChild(square);
    }
}
